#include "persist/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/numtext.h"

namespace varnex {

namespace {

// A UTF-8 character has at most 4 bytes, so this many bytes always hold the
// characters that a cut keeps.
std::size_t ByteBudget(std::size_t maxChars) { return maxChars * 4 + 4; }

std::string ErrnoText(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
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

}  // namespace

LineSplitter::LineSplitter(std::size_t maxChars, std::function<void(std::string_view)> take)
    : maxChars_(maxChars), budget_(ByteBudget(maxChars)), take_(std::move(take)) {}

void LineSplitter::Finish() {
  take_(Utf8Left(line_, maxChars_));
  line_.clear();
  inLine_ = false;
}

void LineSplitter::Feed(std::string_view bytes) {
  for (const char ch : bytes) {
    if (ch == '\n' && afterCr_) {
      afterCr_ = false;
      continue;
    }
    afterCr_ = ch == '\r';
    if (ch == '\r' || ch == '\n') {
      Finish();
      continue;
    }
    inLine_ = true;
    if (line_.size() < budget_) line_.push_back(ch);
  }
}

void LineSplitter::End() {
  if (inLine_) Finish();
  afterCr_ = false;
}

bool ForEachLine(const std::string& path, std::size_t maxChars,
                 const std::function<void(std::string_view)>& take) {
  // Non-blocking, so that a pipe in the file's place cannot hold up the start.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  LineSplitter lines(maxChars, take);
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a read error ends the file where it stands
    lines.Feed(std::string_view(buf, static_cast<std::size_t>(n)));
  }
  ::close(fd);
  lines.End();
  return true;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& l : lines) size += l.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& l : lines) {
    text += l;
    text += "\r\n";
  }
  return text;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error) {
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = ErrnoText("cannot write", path);
    return false;
  }
  // mkstemp creates the file for the owner only; data files are ordinary files.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (!ok) error = ErrnoText("cannot write", path);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = ErrnoText("cannot write", path);
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = ErrnoText("cannot replace", path);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace varnex
