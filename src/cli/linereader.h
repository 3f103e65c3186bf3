// Lines from a byte source in bounded memory: a line of any length costs no
// more than the bytes that are kept of it.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace varnex {

class LineReader {
 public:
  // Reads up to n bytes into buf: the count, 0 at the end, -1 on an error (errno set).
  using Source = std::function<long(char* buf, std::size_t n)>;
  // Bytes of one line that are kept; the rest of a longer line is skipped.
  static constexpr std::size_t kKeepBytes = 4096;

  // beforeWait runs each time the reader is about to ask the source for more,
  // that is before it may block.
  explicit LineReader(Source source, std::function<void()> beforeWait = {});

  // The next line without its end (LF, CR LF or CR), at most kKeepBytes bytes
  // of it (whatever a cut leaves of a last UTF-8 character is the caller's to
  // trim). False at the end of the input or when the source failed.
  bool Next(std::string& line);
  // errno of the source's failure, or 0.
  int error() const { return error_; }

 private:
  bool Fill();

  Source source_;
  std::function<void()> beforeWait_;
  std::unique_ptr<char[]> buf_;
  std::size_t pos_ = 0, end_ = 0;
  bool eof_ = false;
  bool afterCR_ = false;  // an LF right after a CR belongs to that line end
  int error_ = 0;
};

// Sources: a file descriptor, or a stream (never waiting for more bytes than
// the stream already holds once it has given one).
LineReader::Source FdSource(int fd);
LineReader::Source StreamSource(std::istream& in);

}  // namespace varnex
