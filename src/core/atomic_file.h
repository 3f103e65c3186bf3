// Replacing a file as one step, for every file the calculator writes.
#pragma once

#include <string>
#include <string_view>

namespace varnex {

// Replaces the file at path by bytes: a temporary file in the same folder is
// written, flushed to disk and renamed over the old one, so a reader finds the
// old or the new file whole. On failure the old file is untouched, no temporary
// is left behind, and error says why ("cannot write PATH: reason" or
// "cannot replace PATH: reason"). The new file keeps the old one's
// permissions; a symbolic link is followed and stays a link; a file without
// write permission is not replaced ("cannot replace PATH: the file is
// read-only"). Only a regular file is replaced: a device, pipe, socket or
// folder in its place, or a loop of links, is refused and nothing is written.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error);

// The temporary files of a write are named ".NAME.tmp-XXXXXX" beside the
// file NAME (six characters of [A-Za-z0-9]): hidden, and a name no one
// chooses for a file of their own. True when entry is such a name.
bool IsTemporaryName(std::string_view entry);
// The NAME part of a temporary's name (entry must be one).
std::string_view TemporaryOf(std::string_view entry);

}  // namespace varnex
