#include "core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace varnex {

namespace {

FileBytes Outcome(FileBytes::Status status, std::string why) {
  FileBytes r;
  r.status = status;
  r.why = std::move(why);
  return r;
}

FileBytes FromErrno(int err) {
  return Outcome(err == ENOENT || err == ENOTDIR ? FileBytes::Missing : FileBytes::Failed,
                 std::strerror(err));
}

// Rounded up to whole blocks of 8 bytes: some files of /proc take reads of
// whole 8-byte entries only.
std::size_t Whole8(std::size_t n) { return (n + 7) & ~std::size_t{7}; }

// The bytes of an open regular file, and at most 8 more than limit.
bool ReadAtMost(int fd, std::size_t hint, std::size_t limit, std::string& bytes, int& err) {
  // The size is only a hint: a file of /proc says 0, a growing one says less.
  const std::size_t most = Whole8(limit) + 8;
  std::size_t have = 0;
  bytes.resize(std::min(most, Whole8(std::max<std::size_t>(hint, 4096)) + 8));
  for (;;) {
    if (bytes.size() - have < 8) {
      if (have > limit || bytes.size() == most) break;
      bytes.resize(std::min(most, bytes.size() * 2));
    }
    const ssize_t n = ::read(fd, bytes.data() + have, (bytes.size() - have) & ~std::size_t{7});
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      return false;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
    if (have > limit) break;
  }
  bytes.resize(have);
  return true;
}

}  // namespace

std::string LargerThan(std::size_t maxBytes) {
  if (maxBytes >= (std::size_t{1} << 20) && maxBytes % (std::size_t{1} << 20) == 0)
    return "larger than " + std::to_string(maxBytes >> 20) + " MB";
  return "larger than " + std::to_string(maxBytes) + " bytes";
}

FileBytes ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  // Looked at before it is opened: opening a device can do things of its own.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return FromErrno(errno);
  if (!S_ISREG(st.st_mode)) return Outcome(FileBytes::Refused, "not a file");
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    return Outcome(FileBytes::Refused, LargerThan(maxBytes));
  // Something may have taken its place since: the open neither blocks nor
  // takes a terminal, and what was opened is looked at again.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return FromErrno(errno);
  FileBytes r;
  int err = 0;
  if (::fstat(fd, &st) != 0) {
    r = FromErrno(errno);
  } else if (!S_ISREG(st.st_mode)) {
    r = Outcome(FileBytes::Refused, "not a file");
  } else {
    try {
      if (!ReadAtMost(fd, static_cast<std::size_t>(st.st_size), maxBytes, r.bytes, err)) {
        r = FromErrno(err);
      } else if (r.bytes.size() > maxBytes) {
        r = Outcome(FileBytes::Refused, LargerThan(maxBytes));
      } else {
        r.status = FileBytes::Read;
      }
    } catch (const std::bad_alloc&) {
      r = FromErrno(ENOMEM);
    }
  }
  ::close(fd);
  return r;
}

}  // namespace varnex
