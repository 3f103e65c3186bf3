// Opening a file the user names, for reading: never a pipe, device or folder,
// never more than the program can hold.
#pragma once

#include <cstddef>
#include <string>

namespace varnex {

// What a file held whole (a table, a script) may weigh.
constexpr std::size_t kFileBytesMax = std::size_t{64} << 20;

// A descriptor open for reading on path, or -1 with why set ("not a file",
// "larger than 64 MB", or the system's reason). A pipe in the file's place
// does not block the open.
int OpenForReading(const std::string& path, std::size_t maxBytes, std::string& why);

}  // namespace varnex
