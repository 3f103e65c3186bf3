// Standard output in blocks: a stream buffer over a file descriptor that
// writes when it is full or flushed, and remembers why a write failed.
#pragma once

#include <memory>
#include <streambuf>

namespace varnex {

class FdOutBuf : public std::streambuf {
 public:
  explicit FdOutBuf(int fd);
  ~FdOutBuf() override;
  // errno of the first failed write, or 0. After a failure nothing more is written.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool Drain();

  int fd_;
  std::unique_ptr<char[]> buf_;
  int error_ = 0;
};

}  // namespace varnex
