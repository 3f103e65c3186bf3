#include "persist/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/file_read.h"
#include "core/numtext.h"

namespace varnex {

namespace {

// A UTF-8 character has at most 4 bytes, so this many bytes always hold the
// characters that a cut keeps.
std::size_t ByteBudget(std::size_t maxChars) { return maxChars * 4 + 4; }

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
  // Only a regular file, and a pipe in its place cannot hold up the start;
  // memory stays bounded by the splitter, so no size limit is needed.
  std::string why;
  const int fd = OpenForReading(path, SIZE_MAX, why);
  if (fd < 0) return false;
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

}  // namespace varnex
