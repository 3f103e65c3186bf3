/*
 * Turns the first error that an evaluation recorded into words for the user. Its code is cut out
 * of the result's message and compared with a table of fixed texts. A code the table lacks is
 * judged by its form, and those tests run in a fixed order, since each takes what the earlier ones
 * left.
 */
#include "eval/eval_hint.h"

#include <algorithm>

#include "core/numtext.h"

namespace varnex {

namespace {

struct Explained {
  std::string_view code;
  const char* text;
};

// The evaluator's fixed texts; names, characters and number texts are
// handled apart.
constexpr Explained kHints[] = {
    {"/0", "/0: division by zero"},
    {"^", "^: the power is out of range, or a negative base has a fractional exponent"},
    {"PAR", "PAR of two values whose sum is 0"},
    {"EXP", "EXP: the result is out of range"},
    {"Log0", "logarithm of 0 or of a negative number"},
    {"SQRT(<0)", "\xE2\x88\x9A of a negative number: use j mode"},
    {"TAN", "TAN of an odd multiple of 90\xC2\xB0"},
    {"SQR",
     "SQR: beyond \xC2\xB1"
     "1E2400"},
    {"INT",
     "INT: beyond \xC2\xB1"
     "2E9"},
    {"range", "REG: a register number is 0..299"},
    {"OVR", "a result beyond the number range"},
    {"Integer",
     "AND, OR and MOD take whole numbers within \xC2\xB1"
     "2E9"},
    {"eval stack overrun", "too deeply nested"},
    {"n\xC2\xB0"
     "59'59\"",
     "n\xC2\xB0"
     "59'59\": minutes and seconds have one or two digits, up to 60"},
};

constexpr std::size_t kShownChars = 16;

// The text from byte at on, as much as a hint shows of it.
std::string From(std::string_view text, std::size_t at) {
  if (at >= text.size()) return {};
  const std::string_view rest = text.substr(at);
  const std::string shown = Utf8Left(rest, kShownChars);
  return shown.size() < rest.size() ? shown + "\xE2\x80\xA6" : shown;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string EvalHint(const EvalResult& r, std::string_view text) {
  if (r.message.empty()) return {};
  // The message opens with one blank, so the code starts at byte 1; the empty test above also
  // keeps this substr from throwing.
  const std::string_view code = std::string_view(r.message).substr(1, r.firstLength);
  for (const Explained& e : kHints)
    if (code == e.code) return e.text;
  // This must come before the letter test, which would report an unknown name "parentheses".
  if (code == "parentheses") {
    const std::string at = From(text, r.errorAt);
    if (!at.empty()) return "syntax error at \"" + at + "\"";
    const auto open = std::count(text.begin(), text.end(), '(');
    const auto close = std::count(text.begin(), text.end(), ')');
    // For "2*(3+4" the counts are 1 and 0, so the missing bracket is named.
    return open > close ? "syntax error at the end: a \")\" is missing" : "syntax error at the end";
  }
  // The tokenizer puts number texts in quotes; the length test leaves a lone quote character to
  // the last case.
  if (code.size() >= 2 && code.front() == '"') return "number out of range: " + std::string(code);
  if (!code.empty() && IsLetter(code.front())) return "unknown name " + std::string(code);
  // One character the language does not know: shown whole, not as its first byte.
  const std::string ch = Utf8Left(text.substr(std::min<std::size_t>(r.errorAt, text.size())), 1);
  // An "@" arrives with an empty code, so the character shown comes from the text at errorAt.
  return "unknown character \"" + (ch.empty() ? std::string(code) : ch) + "\"";
}

}  // namespace varnex
