// Reading a file whole, for every file the calculator reads: never a pipe,
// device or folder, and never more than its limit, whatever the file claims.
#pragma once

#include <cstddef>
#include <string>

namespace varnex {

// What a file held whole (a table, a script) may weigh.
constexpr std::size_t kFileBytesMax = std::size_t{64} << 20;
// The small data files (the state, the register entry histories): a full
// state with long names is under 150 kB.
constexpr std::size_t kDataFileBytesMax = std::size_t{1} << 20;

struct FileBytes {
  enum Status {
    Read,     // bytes holds the whole file
    Missing,  // no file of that name (nor its folder)
    Refused,  // not a regular file, or larger than the limit
    Failed,   // the system would not open or read it
  } status = Failed;
  std::string bytes;
  // Unless Read: "not a file", "larger than 64 MB", or the system's reason.
  std::string why;
};

// Reads the regular file at path, stopping as soon as it holds more than
// maxBytes (a file that grows while it is read, a file of /proc whose size
// says 0). A pipe, socket or device in its place is refused without being
// opened for long and without blocking.
FileBytes ReadWholeFile(const std::string& path, std::size_t maxBytes);

// "larger than 64 MB" / "larger than 1 MB" / "larger than 4096 bytes".
std::string LargerThan(std::size_t maxBytes);

}  // namespace varnex
