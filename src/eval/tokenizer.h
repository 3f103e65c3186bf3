// The scanner of the entry-line language and the per-evaluation state it
// shares with the parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/cell.h"
#include "eval/evaluator.h"

namespace varnex {

// Token codes; the parse table is indexed by them, so the numbers are fixed.
enum TokenCode : int {
  tokPlus = 0,
  tokMinus = 1,
  tokTimes = 2,
  tokDivide = 3,
  tokPower = 4,
  tokColon = 5,
  tokOpen = 6,
  tokClose = 7,
  tokNumber = 8,
  tokRef = 9,
  tokFunction = 10,
  tokOr = 12,
  tokAnd = 13,
  tokMax = 14,
  tokMin = 15,
  tokMod = 16,
  tokPar = 21,
  tokPhi = 23,
  tokRmod = 24,
  tokImag = 25,
  tokReal = 26,
  tokPercent = 27,
  tokQar = 28,
  tokEnd = 30,
  tokError = 31,
};

// Function names in the order the scanner tries them (longer names before
// their prefixes).
enum EvalFunc : uint8_t {
  fnAbs,
  fnAsin,
  fnAcos,
  fnAtan,
  fnArc,
  fnCosh,
  fnCos,
  fnExp,
  fnLn,
  fnRound,
  fnRndg,
  fnRnd2,
  fnRnd3,
  fnSinh,
  fnSin,
  fnDeg,
  fnSqrt,
  fnSqr,
  fnFrac,
  fnReg,
  fnTanh,
  fnTan,
  fnLog,
  fnGol,
  fnSign,
  fnPlus,
  fnInt,
  kEvalFuncCount
};
extern const std::string_view kEvalFuncNames[kEvalFuncCount];

// The current token record; the parser copies it onto its stack.
struct Token {
  Ext value = 0;          // number tokens; later the value of a reduced phrase
  uint8_t func = 0;       // EvalFunc of a function token
  char op = 0;            // operator mark set by the parser when it shifts
  char refLetter = 0;     // A..Z of a cell reference
  uint8_t refNumber = 0;  // 1..99
  uint8_t state = 0;      // parser state
};

constexpr std::size_t kMaxWorkText = 255;

// The working text in place: it never holds more than 255 bytes, so it never
// needs the heap.
class WorkText {
 public:
  explicit WorkText(std::string_view text) : size_(text.size()) {
    std::memcpy(data_, text.data(), size_);  // the caller cuts it to the capacity
  }
  std::size_t size() const { return size_; }
  char& operator[](std::size_t i) { return data_[i]; }
  char operator[](std::size_t i) const { return data_[i]; }
  char* begin() { return data_; }
  char* end() { return data_ + size_; }
  operator std::string_view() const { return {data_, size_}; }

 private:
  char data_[kMaxWorkText];
  std::size_t size_;
};

// Everything one evaluation owns; a fresh value per call keeps the evaluator
// re-entrant.
struct EvalState {
  explicit EvalState(std::string_view text, const EvalContext& context);

  const EvalContext& ctx;
  WorkText work;                             // upper-cased input, cut to 255 bytes
  WorkText original;                         // before upper-casing: an SI prefix's case matters
  std::size_t pos = 0;                       // bytes before pos have been read
  std::size_t tokenAt = 0;                   // where the token read last begins
  std::size_t firstLength = 0, errorAt = 0;  // of the first error, for EvalResult
  Token token;
  std::string EvalMessage;
  bool softError = false;
  bool hardError = false;
  bool refUsed = false;

  std::string_view Remaining() const { return std::string_view(work).substr(pos); }
};

// Both append one blank and the text to the message (cut to 255 bytes).
void EvalSoftError(EvalState& st, std::string_view text);
void EvalHardError(EvalState& st, std::string_view text);

// Reads one token from the front of the working text; fills st.token for
// numbers, cell references and function names.
int NextToken(EvalState& st);

}  // namespace varnex
