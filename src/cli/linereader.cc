/*
 * Splits a byte source into lines ended by LF, CR LF or CR. Next scans the bytes between pos_ and
 * end_ and calls Fill when they run out, so a line may span several blocks. The end of input and a
 * failure both set eof_, after which the source is not asked again.
 */
#include "cli/linereader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>

namespace varnex {

namespace {
constexpr std::size_t kBufBytes = 1 << 16;
}

LineReader::LineReader(Source source, std::function<void()> beforeWait)
    : source_(std::move(source)), beforeWait_(std::move(beforeWait)), buf_(new char[kBufBytes]) {}

bool LineReader::Fill() {
  if (eof_) return false;
  if (beforeWait_) beforeWait_();
  for (;;) {
    const long n = source_(buf_.get(), kBufBytes);
    if (n > 0) {
      pos_ = 0;
      end_ = static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error_ = errno ? errno : EIO;
    eof_ = true;
    return false;
  }
}

bool LineReader::Next(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    // A last line without an end is still returned as true; the call after it gives false.
    if (pos_ == end_ && !Fill()) return any;
    // The LF may come only with the next block, so the CR is remembered instead of waiting for
    // another byte.
    if (afterCR_) {
      afterCR_ = false;
      if (buf_[pos_] == '\n') {
        ++pos_;
        continue;
      }
    }
    any = true;
    const char* from = buf_.get() + pos_;
    const char* stop = buf_.get() + end_;
    const char* eol = std::find_if(from, stop, [](char ch) { return ch == '\n' || ch == '\r'; });
    // Once 4096 bytes are kept, room is 0 but pos_ still advances: a 5000-byte line gives 4096
    // bytes.
    const std::size_t room = kKeepBytes - std::min(kKeepBytes, line.size());
    line.append(from, std::min(static_cast<std::size_t>(eol - from), room));
    pos_ = static_cast<std::size_t>(eol - buf_.get());
    if (eol != stop) {
      afterCR_ = *eol == '\r';
      ++pos_;
      return true;
    }
  }
}

LineReader::Source FdSource(int fd) {
  return [fd](char* buf, std::size_t n) { return static_cast<long>(::read(fd, buf, n)); };
}

LineReader::Source StreamSource(std::istream& in) {
  return [&in](char* buf, std::size_t n) -> long {
    std::streambuf* sb = in.rdbuf();
    if (!sb || n == 0) return 0;
    const int first = sb->sbumpc();
    if (first == std::char_traits<char>::eof()) return 0;
    buf[0] = static_cast<char>(first);
    // in_avail may return -1; then the first byte is returned alone.
    const std::streamsize ready = std::max<std::streamsize>(sb->in_avail(), 0);
    const std::streamsize more =
        std::min<std::streamsize>(ready, static_cast<std::streamsize>(n - 1));
    return 1 + static_cast<long>(more > 0 ? sb->sgetn(buf + 1, more) : 0);
  };
}

}  // namespace varnex
