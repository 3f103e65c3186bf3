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
// read-only").
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace varnex
