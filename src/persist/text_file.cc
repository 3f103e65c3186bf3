/*
 * Splits bytes into lines of bounded length and joins lines for writing. Feed can be called
 * repeatedly, with the open line and a pending CR carried between calls; End must follow the last
 * piece.
 */
#include "persist/text_file.h"

#include <utility>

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
    // This LF completes a CR LF whose line was handed on at the CR. "a\r\nb" is thus two lines,
    // while "a\n\nb" is three.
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
    // Bytes past the budget are dropped, but the scan goes on to the line end. For 255 characters
    // the budget is 1024 bytes.
    if (line_.size() < budget_) line_.push_back(ch);
  }
}

void LineSplitter::End() {
  if (inLine_) Finish();
  afterCr_ = false;
}

void ForEachLine(std::string_view bytes, std::size_t maxChars,
                 const std::function<void(std::string_view)>& take) {
  LineSplitter lines(maxChars, take);
  lines.Feed(bytes);
  lines.End();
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
