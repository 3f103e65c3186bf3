#include "core/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace varnex {

namespace {

constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::size_t kTempRandom = 6;

std::string ErrnoText(const char* what, const std::string& path, int err) {
  return std::string(what) + " " + path + ": " + std::strerror(err);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where the bytes go: a symbolic link is followed to the file it names (also
// when that file does not exist yet), so the link stays a link. False with
// ELOOP for a loop of links.
bool Destination(const std::string& path, std::string& at) {
  at = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char target[4096];
    const ssize_t n = ::readlink(at.c_str(), target, sizeof target - 1);
    if (n <= 0) return true;
    const std::string t(target, static_cast<std::size_t>(n));
    at = t[0] == '/' ? t : FolderOf(at) + "/" + t;
  }
  errno = ELOOP;
  return false;
}

bool TempRandomChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error) {
  std::string target;
  if (!Destination(path, target)) {
    error = ErrnoText("cannot replace", path, errno);
    return false;
  }
  // Only a regular file is replaced: a rename over a device or a pipe would
  // put a plain file in its place.
  struct stat old;
  const bool found = ::stat(target.c_str(), &old) == 0;
  if (!found && errno == ELOOP) {
    error = ErrnoText("cannot replace", path, errno);
    return false;
  }
  if (found && !S_ISREG(old.st_mode)) {
    error = "cannot replace " + path + ": not a regular file";
    return false;
  }
  // The file being replaced keeps its permissions; one the user made
  // read-only is not replaced at all.
  if (found && ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
                (::access(target.c_str(), W_OK) != 0 && errno == EACCES))) {
    error = "cannot replace " + path + ": the file is read-only";
    return false;
  }
  std::string temp = FolderOf(target) + "/." + NameOf(target) + std::string(kTempMarker) +
                     std::string(kTempRandom, 'X');
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = ErrnoText("cannot write", path, errno);
    return false;
  }
  mode_t mode = 0;
  if (found) {
    mode = old.st_mode & 07777;
  } else {
    // mkstemp creates the file for the owner only; a new file is an ordinary one.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (!ok) error = ErrnoText("cannot write", path, errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = ErrnoText("cannot write", path, errno);
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = ErrnoText("cannot replace", path, errno);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool IsTemporaryName(std::string_view entry) {
  const std::size_t tail = kTempMarker.size() + kTempRandom;
  if (entry.size() <= 1 + tail || entry[0] != '.') return false;
  if (entry.substr(entry.size() - tail, kTempMarker.size()) != kTempMarker) return false;
  for (char c : entry.substr(entry.size() - kTempRandom))
    if (!TempRandomChar(c)) return false;
  return true;
}

std::string_view TemporaryOf(std::string_view entry) {
  return entry.substr(1, entry.size() - 1 - kTempMarker.size() - kTempRandom);
}

}  // namespace varnex
