// The register entry window's history file: the three entry lines' histories,
// each newest first, as lines keyed "T0 ", "T1 ", "T2 ".
//
// Contract for the register entry window: when it is created it empties its
// three histories and fills them with ReadHistoryFile(path); when it closes it
// calls WriteHistoryFile(path, its histories), which writes only when some
// history holds an item and empties them all, so a second close call leaves
// the file alone. The path is App::files->history.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace varnex {

using EntryHistories = std::array<std::vector<std::string>, 3>;

// Items read per history: as many as a running window keeps, so a restart
// loses none.
constexpr int kHistoryFileItems = 36;

// A history file is read only up to this size.
constexpr std::size_t kHistoryBytesMax = std::size_t{1} << 20;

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
