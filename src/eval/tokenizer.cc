#include "eval/tokenizer.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "core/decdigits.h"
#include "core/numtext.h"
#include "core/si_prefix.h"
#include "core/units.h"
#include "eval/tiny_decimal.h"

namespace varnex {

// The position in this table is the function code. ScanName takes the first name that fits, so a
// longer name must stand before its own beginning: COSH before COS, SQRT before SQR.
const std::string_view kEvalFuncNames[kEvalFuncCount] = {
    "ABS",   "ASIN", "ACOS", "ATAN", "ARC",  "COSH", "COS",  "EXP",  "LN",
    "ROUND", "RNDG", "RND2", "RND3", "SINH", "SIN",  "DEG",  "SQRT", "SQR",
    "FRAC",  "REG",  "TANH", "TAN",  "LOG",  "GOL",  "SIGN", "PLUS", "INT"};

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(char c) { return IsUpper(c) || (c >= 'a' && c <= 'z'); }

constexpr std::string_view kDegreeSign = "\xC2\xB0";
constexpr std::string_view kSquareSign = "\xC2\xB2";
constexpr std::string_view kPiSign = "\xCF\x80";
constexpr char kMinuteMark = '\'';
constexpr char kSecondMark = '"';

// The decimal magnitude m of a number text, the value lying in
// [10^(m-1), 10^m); LONG_MIN for zero. The text is digits with at most one
// "." and an optional exponent of at most five digits.
long DecimalMagnitude(std::string_view num) {
  std::size_t e = num.find('E');
  std::string_view mant = num.substr(0, e);
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::size_t i = e + 1;
    bool negative = false;
    if (i < num.size() && (num[i] == '+' || num[i] == '-')) negative = num[i++] == '-';
    for (; i < num.size(); ++i) exponent = exponent * 10 + (num[i] - '0');
    if (negative) exponent = -exponent;
  }
  std::size_t dot = mant.find('.');
  std::string_view whole = mant.substr(0, dot);
  std::size_t lead = whole.find_first_not_of('0');
  // Leading zeros do not count: "00123.4E2" has 5 - 2 = 3 digits, plus 2 gives 5, and 12340 lies
  // in [10^4, 10^5).
  if (lead != std::string_view::npos) return static_cast<long>(whole.size() - lead) + exponent;
  if (dot == std::string_view::npos) return LONG_MIN;
  std::string_view frac = mant.substr(dot + 1);
  std::size_t zeros = frac.find_first_not_of('0');
  if (zeros == std::string_view::npos) return LONG_MIN;
  // "0.0012" has two zeros behind the point, giving -2: the value lies in [10^-3, 10^-2).
  return exponent - static_cast<long>(zeros);
}

// Below 10^-4932 a text is surely under the smallest normal value (3.4E-4932).
constexpr long kSubnormalMagnitude = -4932;

// Position (1-based) of the first c at or after from, 0 when there is none.
std::size_t MarkPosition(std::string_view text, std::size_t from, char c) {
  std::size_t p = text.find(c, from);
  return p == std::string_view::npos ? 0 : p - from + 1;
}

// Minutes and seconds behind "deg°": advances the working text only past
// fields that end in their mark.
void DegreeMinuteSecond(EvalState& st, Ext& value) {
  const std::string_view w = st.work;
  std::size_t copy = st.pos;
  for (;;) {
    const std::size_t n = MarkPosition(w, copy, kMinuteMark) + MarkPosition(w, copy, kSecondMark);
    if (n == 0 || n >= 12) return;
    const std::size_t from = copy;
    int v = 0;
    int count = 0;
    for (; copy < w.size() && IsDigit(w[copy]); ++copy, ++count) {
      if (count < 3) v = v * 10 + (w[copy] - '0');
    }
    if (v > 60 || count == 0 || count > 2) {
      EvalSoftError(st,
                    "n\xC2\xB0"
                    "59'59\"");
      return;
    }
    // A field may have decimals (32°17'56.4"), as the D°M'S text of a value
    // is written: the field is then its decimal, read as one number.
    Ext field = v;
    if (copy + 1 < w.size() && (w[copy] == '.' || w[copy] == ',') && IsDigit(w[copy + 1])) {
      std::string decimal(w.substr(from, copy - from));
      decimal += '.';
      for (++copy; copy < w.size() && IsDigit(w[copy]); ++copy) decimal += w[copy];
      std::from_chars(decimal.data(), decimal.data() + decimal.size(), field);
    }
    if (copy < w.size() && w[copy] == kMinuteMark) {
      value += field / 60;
      st.pos = ++copy;
    } else if (copy < w.size() && w[copy] == kSecondMark) {
      value += field / 3600;
      st.pos = ++copy;
      return;
    } else {
      return;
    }
  }
}

// A degree sign after the number: degrees (minutes, seconds) to the angle unit.
int FinishNumber(EvalState& st, Ext value, bool markOrExponent) {
  if (st.Remaining().starts_with(kDegreeSign)) {
    st.pos += kDegreeSign.size();
    // A number with a decimal mark or exponent takes no minutes or seconds: 12.5° ends at its
    // sign.
    if (!markOrExponent) DegreeMinuteSecond(st, value);
    // The factor is 1 in arc mode and about 0.017 in degree mode, where degrees stay as they are.
    if (st.ctx.AngleFactor > 0.5L) value *= DegToRad;
  }
  st.token.value = value;
  return tokNumber;
}

// The value of a decimal number text (digits, at most one ".", an optional
// exponent); a text that does not convert is a soft error quoting shown.
Ext DecimalValue(EvalState& st, std::string_view num, std::string_view shown) {
  Ext value = 0;
  if (ShortDecimal(num, value)) return value;
  const long magnitude = DecimalMagnitude(num);
  // A subnormal, or 0 below the smallest one: one conversion that handles them.
  if (magnitude <= kSubnormalMagnitude) return TinyDecimalValue(num);
  const auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), value);
  const bool whole = end == num.data() + num.size();
  if (ec == std::errc::result_out_of_range && whole && magnitude <= 0)
    return TinyDecimalValue(num);  // just below the normal range
  if (ec != std::errc() || !whole || !IsFinite(value)) {
    std::string quoted;
    quoted.reserve(shown.size() + 2);
    quoted.append(1, '"').append(shown).append(1, '"');
    EvalSoftError(st, quoted);
    return 0;
  }
  return value;
}

bool IsAsciiLetterOrDigit(char c) { return IsDigit(c) || IsLetter(c); }

// A decimal number text times 10^power, as a decimal text: the exponent is
// added to, the digits stay as they were written.
std::string Scaled(std::string_view num, int power) {
  const std::size_t e = num.find('E');
  long exponent = power;
  if (e != std::string_view::npos) {
    std::size_t k = e + 1;
    const bool negative = k < num.size() && num[k] == '-';
    if (k < num.size() && (num[k] == '+' || num[k] == '-')) ++k;
    long written = 0;
    for (; k < num.size(); ++k) written = written * 10 + (num[k] - '0');
    exponent += negative ? -written : written;
  }
  std::string text(num.substr(0, e));
  if (exponent != 0) text.append(1, 'E').append(std::to_string(exponent));
  return text;
}

// The radix of a base literal's prefix letter (upper-cased): 16, 8, 2, or 0.
int Radix(char c) { return c == 'X' ? 16 : c == 'O' ? 8 : c == 'B' ? 2 : 0; }
int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  return c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
}

// 0x1F, 0o17, 0b1011 (any case after the prefix): an integer of at most 64
// bits, which an extended value holds exactly.
int ScanBaseLiteral(EvalState& st, int radix) {
  const WorkText& w = st.work;
  std::size_t i = st.pos + 2;
  uint64_t value = 0;
  bool overflow = false;
  for (; i < w.size() && DigitValue(w[i]) < radix; ++i) {
    const auto digit = static_cast<uint64_t>(DigitValue(w[i]));
    if (value > (UINT64_MAX - digit) / static_cast<uint64_t>(radix)) overflow = true;
    value = value * static_cast<uint64_t>(radix) + digit;
  }
  const std::string_view shown = std::string_view(st.original).substr(st.pos, i - st.pos);
  st.pos = i;
  if (overflow) {
    std::string quoted = "\"";
    quoted.append(shown).append("\" is more than 64 bits");
    EvalSoftError(st, quoted);
    return FinishNumber(st, 0, true);
  }
  return FinishNumber(st, static_cast<Ext>(value), true);
}

// The power of ten of an SI prefix right behind a number, as the user wrote
// it (4.7k, 22u, 1m): the prefix, with no letter or digit after it. Its
// length goes into len; nullptr when there is none.
const SiPrefix* PrefixBehind(const EvalState& st, std::size_t at, std::size_t& len) {
  const std::string_view rest = std::string_view(st.original).substr(at);
  const SiPrefix* p = SiPrefixAt(rest);
  if (!p) return nullptr;
  len = p->text.size();
  return p;
}

int ScanNumber(EvalState& st) {
  WorkText& w = st.work;
  if (w[st.pos] == '0' && st.pos + 2 < w.size()) {
    const int radix = Radix(w[st.pos + 1]);
    if (radix && DigitValue(w[st.pos + 2]) < radix) return ScanBaseLiteral(st, radix);
  }
  std::size_t i = st.pos;
  bool mark = false;
  bool exponent = false;
  for (; i < w.size(); ++i) {
    if (IsDigit(w[i])) continue;
    if ((w[i] == ',' || w[i] == '.') && !mark) {
      mark = true;
      w[i] = '.';
      continue;
    }
    break;
  }
  bool exponentDigits = false;
  if (i < w.size() && w[i] == 'E') {
    exponent = true;
    ++i;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    for (int k = 0; k < 5 && i < w.size() && IsDigit(w[i]); ++k, exponentDigits = true) ++i;
  }
  const std::string_view num = std::string_view(w).substr(st.pos, i - st.pos);
  const std::string_view orig = st.original;
  std::size_t len = 0;
  // A number that does not convert ("2E") takes no prefix.
  const SiPrefix* prefix = exponent && !exponentDigits ? nullptr : PrefixBehind(st, i, len);
  if (const SiPrefix* p = prefix) {
    const std::size_t after = i + len;
    if (after >= w.size() || !IsAsciiLetterOrDigit(orig[after])) {
      // 4.7k: the number times the prefix's power, as one decimal text, so
      // that the value is the nearest to the decimal the user wrote.
      const std::string scaled = Scaled(num, p->exponent);
      const Ext value = DecimalValue(st, scaled, orig.substr(st.pos, after - st.pos));
      st.pos = after;
      return FinishNumber(st, value, true);
    }
  }
  // Resistor codes: the prefix (or R) in place of the decimal mark: 4k7, 1n5, 4R7.
  if (!mark && !exponent && i < w.size()) {
    std::size_t markLen = 0;
    const SiPrefix* p = PrefixBehind(st, i, markLen);
    if (!p && (orig[i] == 'R' || orig[i] == 'r')) markLen = 1;
    std::size_t end = i + markLen;
    while (markLen && end < w.size() && IsDigit(w[end])) ++end;
    const bool digitsAfter = markLen && end > i + markLen;
    const bool endsThere = end >= w.size() || !(IsAsciiLetterOrDigit(orig[end]) ||
                                                orig[end] == '.' || orig[end] == ',');
    if (digitsAfter && endsThere) {
      std::string decimal(num);
      decimal.append(1, '.').append(std::string_view(w).substr(i + markLen, end - i - markLen));
      const Ext value =
          DecimalValue(st, Scaled(decimal, p ? p->exponent : 0), orig.substr(st.pos, end - st.pos));
      st.pos = end;
      return FinishNumber(st, value, true);
    }
  }
  const Ext value = DecimalValue(st, num, num);
  st.pos = i;
  return FinishNumber(st, value, mark || exponent);
}

int ScanName(EvalState& st) {
  const char first = st.work[st.pos];
  // Most names differ from the text in their first letter.
  auto take = [&st, first](std::string_view name) {
    if (name[0] != first || !st.Remaining().starts_with(name)) return false;
    st.pos += name.size();
    return true;
  };
  auto number = [&st](Ext v) {
    st.token.value = v;
    return tokNumber;
  };
  // A match needs no word end, so the order decides: LN2, LN10 and LOG2 must be tried before the
  // functions LN and LOG.
  if (take("CAL")) return number(kCal);
  if (take("LN2")) return number(kLn2);
  if (take("LN10")) return number(kLn10);
  if (take("LOG2")) return number(kLog2);
  for (int f = 0; f < kEvalFuncCount; ++f) {
    if (take(kEvalFuncNames[f])) {
      st.token.func = static_cast<uint8_t>(f);
      return tokFunction;
    }
  }
  if (take("PI")) return number(kPi);
  static constexpr struct {
    std::string_view word;
    int code;
  } kWords[] = {{"AND", tokAnd},   {"OR", tokOr},     {"RMOD", tokRmod},
                {"MOD", tokMod},   {"PAR", tokPar},   {"QAR", tokQar},
                {"REAL", tokReal}, {"IMAG", tokImag}, {"PHI", tokPhi}};
  for (const auto& w : kWords) {
    if (take(w.word)) return w.code;
  }
  if (take("RT2")) return number(Sqrt2);
  if (take("RT3")) return number(kRt3);
  // Tried after the longer names, or COS and CAL would be read as C and a rest.
  if (take("C")) return number(kLightSpeed);

  const std::string_view rest = st.Remaining();
  if (rest.size() >= 2 && IsUpper(rest[0]) && IsDigit(rest[1])) {
    std::size_t len = 1;
    while (len < rest.size() && IsDigit(rest[len])) ++len;
    uint64_t n = 0;
    // Stopping after 15 digits keeps n from overflowing.
    for (std::size_t k = 1; k < len && k <= 15; ++k) n = n * 10 + (rest[k] - '0');
    st.token.refLetter = rest[0];
    // Numbers outside 1..99 become 1, so A0 and A100 both refer to 1.
    st.token.refNumber = (n == 0 || n > 99) ? 1 : static_cast<uint8_t>(n);
    st.pos += len;
    // The reference itself counts as 0 in the parser; this flag turns the result kind from 1 into
    // 2.
    st.refUsed = true;
    return tokRef;
  }
  std::size_t len = 0;
  while (len < rest.size() && IsLetter(rest[len])) ++len;
  st.pos += len;
  EvalHardError(st, rest.substr(0, len));
  return tokError;
}

int ScanSymbol(EvalState& st) {
  WorkText& w = st.work;
  const std::string_view rest = st.Remaining();
  if (rest.starts_with(kSquareSign)) {
    // "²" becomes "^" in front of "2 " (or a bare "2" at the end): it never
    // grows the text.
    if (rest.size() > kSquareSign.size()) {
      // The position stays, so the next token is the 2. The blank keeps a following digit apart:
      // 5²3 must not read as 5^23.
      w[st.pos] = '2';
      w[st.pos + 1] = ' ';
    } else {
      ++st.pos;
      w[st.pos] = '2';
    }
    return tokPower;
  }
  if (rest.starts_with(kPiSign)) {
    st.pos += kPiSign.size();
    st.token.value = kPi;
    return tokNumber;
  }
  const char c = rest[0];
  ++st.pos;
  switch (c) {
    case '#':
      return tokPar;
    case '$':
      st.token.value = st.ctx.LastEntry;
      return tokNumber;
    case '%':
      return tokPercent;
    case '(':
      return tokOpen;
    case ')':
      return tokClose;
    case '*':
      return tokTimes;
    case '+':
      return tokPlus;
    case '-':
      return tokMinus;
    case '/':
      return tokDivide;
    case ':':
      return tokColon;
    // A semicolon ends the expression like the end of the text; what follows it is not read.
    case ';':
      return tokEnd;
    case '<':
      return tokMin;
    case '>':
      return tokMax;
    case '\\':
      return tokMod;
    case '^':
      return tokPower;
    default:
      EvalHardError(st, rest.substr(0, 1));
      return tokError;
  }
}

}  // namespace

EvalState::EvalState(std::string_view text, const EvalContext& context)
    : ctx(context),
      work(text.size() <= kMaxWorkText
               ? text
               : text.substr(0,
                             Utf8LeftBytes(text.substr(0, kMaxWorkText + 1), kMaxWorkText).size())),
      original(work) {
  for (char& c : work) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

namespace {
void AppendMessage(EvalState& st, std::string_view text) {
  std::string& message = st.EvalMessage;
  if (message.empty()) {
    st.firstLength = std::min(text.size(), kMaxWorkText - 1);
    st.errorAt = st.tokenAt;
  }
  message.append(1, ' ').append(text);
  if (message.size() > kMaxWorkText) message = Utf8LeftBytes(message, kMaxWorkText);
}
}  // namespace

void EvalSoftError(EvalState& st, std::string_view text) {
  AppendMessage(st, text);
  st.softError = true;
}

void EvalHardError(EvalState& st, std::string_view text) {
  AppendMessage(st, text);
  st.hardError = true;
}

int NextToken(EvalState& st) {
  while (st.pos < st.work.size() && st.work[st.pos] == ' ') ++st.pos;
  st.tokenAt = st.pos;
  if (st.pos >= st.work.size()) return tokEnd;
  const char c = st.work[st.pos];
  if (IsDigit(c)) return ScanNumber(st);
  if (c == '@' || IsUpper(c)) return ScanName(st);
  return ScanSymbol(st);
}

}  // namespace varnex
