/*
 * Gathers output in one 64 KiB block and passes it to write() when the block is full, on a flush
 * and at destruction. All of these go through Drain, which keeps the first errno and empties the
 * block even after a failure.
 */
#include "cli/fdout.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace varnex {

namespace {
constexpr std::size_t kBufBytes = 1 << 16;
}

FdOutBuf::FdOutBuf(int fd) : fd_(fd), buf_(new char[kBufBytes]) {
  setp(buf_.get(), buf_.get() + kBufBytes);
}

FdOutBuf::~FdOutBuf() { Drain(); }

bool FdOutBuf::Drain() {
  const char* p = pbase();
  const char* const end = pptr();
  while (!error_ && p < end) {
    const ssize_t n = ::write(fd_, p, static_cast<std::size_t>(end - p));
    if (n > 0) {
      // A short write only moves p, and the loop sends the rest.
      p += n;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // A return of 0 sets no errno, so EIO is recorded and the loop ends.
      error_ = n < 0 ? errno : EIO;
    }
  }
  // After a failure the bytes are dropped: there is nowhere left to put them.
  setp(buf_.get(), buf_.get() + kBufBytes);
  return !error_;
}

FdOutBuf::int_type FdOutBuf::overflow(int_type ch) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  *pptr() = traits_type::to_char_type(ch);
  pbump(1);
  return ch;
}

std::streamsize FdOutBuf::xsputn(const char* s, std::streamsize n) {
  std::streamsize done = 0;
  while (done < n) {
    // With an empty block, 100000 bytes go in as 65536, a drain, then 34464.
    if (pptr() == epptr() && !Drain()) return done;
    const std::streamsize room = epptr() - pptr();
    const std::streamsize take = n - done < room ? n - done : room;
    std::memcpy(pptr(), s + done, static_cast<std::size_t>(take));
    pbump(static_cast<int>(take));
    done += take;
  }
  return done;
}

int FdOutBuf::sync() { return Drain() ? 0 : -1; }

}  // namespace varnex
