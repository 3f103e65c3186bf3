#include "eval/entryparse.h"

#include <string>

#include "core/numtext.h"
#include "eval/eval_hint.h"

namespace varnex {

namespace {

constexpr std::size_t kMaxEntryText = 255;

bool IsMarkerRun(char c) {
  return c == ' ' || c == '+' || c == ',' || c == '-' || c == ';' || c == 'j';
}

}  // namespace

bool ParseEntry(std::string_view text, Cell& cell, const EvalContext& ctx, std::string* why) {
  std::string cut;
  if (text.size() > kMaxEntryText) {
    cut = Utf8LeftBytes(text, kMaxEntryText);
    text = cut;
  }
  char sign = ' ';
  cell.Re = 0;
  cell.ReValid = false;
  cell.Im = 0;
  cell.ImValid = false;
  // Without a j the text is evaluated as it stands, without a copy.
  std::string_view realText = text;
  std::string_view typedReal = text;  // as typed, for the hint
  std::string real, imaginary;

  // Only a lower-case j marks the imaginary part; "J4" is a cell reference.
  const std::size_t j = text.find('j');
  if (j != std::string_view::npos) {
    std::size_t p = j + 1;  // length of the real text still in question
    // Blanks, separators and signs left of the j belong to the marker; the
    // leftmost sign wins.
    while (p > 0 && IsMarkerRun(text[p - 1])) {
      if (text[p - 1] == '+' || text[p - 1] == '-') sign = text[p - 1];
      --p;
    }
    // The pieces keep their case: the evaluator upper-cases them itself, and
    // an SI prefix reads by its case (m milli, M mega).
    typedReal = text.substr(0, p);
    real = typedReal;
    if (real.empty()) real.push_back('0');
    realText = real;
    imaginary = text.substr(j + 1);
  }

  if (!realText.empty()) {
    const EvalResult r = EvalExpression(realText, ctx);
    cell.Re = r.value;
    cell.ReValid = r.message.empty();
    // The real piece as typed: the hint quotes the user's own letters.
    if (why && !cell.ReValid) *why = EvalHint(r, typedReal);
  }
  if (!imaginary.empty()) {
    const EvalResult r = EvalExpression(imaginary, ctx);
    cell.Im = sign == '-' ? -r.value : r.value;
    cell.ImValid = r.message.empty();
    if (why && cell.ReValid && !cell.ImValid)
      *why = "imaginary part: " + EvalHint(r, text.substr(j + 1));
  }
  // A second j would be read as the cell reference "J..." (always 0): the
  // text then means something other than it says.
  const std::string_view code = text.substr(0, text.find(';'));
  const bool oneMarker = j == std::string_view::npos || code.find('j', j + 1) == code.npos;
  if (why && cell.ReValid && (imaginary.empty() || cell.ImValid) && !oneMarker)
    *why = "a second j: one j marks the imaginary part";
  return cell.ReValid && (imaginary.empty() || cell.ImValid) && oneMarker;
}

Ext EvalPlain(std::string_view text, bool& ok, const EvalContext& ctx) {
  ok = true;
  return EvalExpression(text, ctx).value;
}

}  // namespace varnex
