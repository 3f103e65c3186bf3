// Text of the data files: lines read with any line end and a bounded length,
// and atomic replacement when writing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/atomic_file.h"

namespace varnex {

// Cuts bytes fed in pieces into lines: CR, LF and CR LF end a line (also when
// split between two pieces), and each line is handed on cut to maxChars UTF-8
// characters. Memory stays bounded whatever the input's size.
class LineSplitter {
 public:
  LineSplitter(std::size_t maxChars, std::function<void(std::string_view)> take);
  void Feed(std::string_view bytes);
  // The input ended: a last line without its line end is handed on.
  void End();

 private:
  void Finish();
  std::size_t maxChars_, budget_;
  std::function<void(std::string_view)> take_;
  std::string line_;
  bool inLine_ = false, afterCr_ = false;
};

// Calls take(line) for every line of bytes, each cut to maxChars UTF-8
// characters; CR, LF and CR LF end a line, and a final line end starts no
// further line.
void ForEachLine(std::string_view bytes, std::size_t maxChars,
                 const std::function<void(std::string_view)>& take);

// The lines joined, each followed by CR LF.
std::string JoinCrLf(const std::vector<std::string>& lines);

}  // namespace varnex
