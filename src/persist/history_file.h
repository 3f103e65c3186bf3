// The register entry window's history file: the three entry lines' histories,
// each newest first, as lines keyed "T0 ", "T1 ", "T2 ".
//
// Contract for the register entry window: when it is created its three
// histories are filled from the file (Persistence::TakeSaved, from the bytes
// the start read); when it closes they are written (Persistence::SaveHistories,
// through WriteHistoryFile), only when some history holds an item, and all are
// emptied, so a second close call leaves the file alone. The path is
// App::files->history.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_read.h"

namespace varnex {

using EntryHistories = std::array<std::vector<std::string>, 3>;

// Items read per history: as many as a running window keeps, so a restart
// loses none.
constexpr int kHistoryFileItems = 36;

// A history file is read only up to this size.
constexpr std::size_t kHistoryBytesMax = kDataFileBytesMax;

// The histories in the file; a missing, unreadable or refused file gives
// three empty ones.
EntryHistories ReadHistoryFile(const std::string& path);

// The histories in a file's bytes, by the same rules.
EntryHistories HistoriesFromText(std::string_view bytes);

// The file's lines for these histories (empty when none holds an item).
std::vector<std::string> HistoryFileLines(const EntryHistories& h);

// Writes the histories when any holds an item (else leaves an existing file
// as it is) and empties them. False with error set when the file could not be
// written; the old file is then untouched.
bool WriteHistoryFile(const std::string& path, EntryHistories& h, std::string& error);

}  // namespace varnex
