// Display lines of cells and the small integer and text helpers.
#include "core/numtext.h"

#include <algorithm>

#include "core/si_prefix.h"

namespace varnex {

namespace {

// Texts may hold UTF-8 separators and currency symbols; lengths and cuts count
// characters, not bytes, so that lines stay aligned.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t CharCount(const std::string& t) {
  return static_cast<std::size_t>(
      std::count_if(t.begin(), t.end(), [](char c) { return !IsContinuation(c); }));
}

void KeepChars(std::string& t, std::size_t n) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (IsContinuation(t[i])) continue;
    if (++chars > n) {
      t.resize(i);
      return;
    }
  }
}

// Byte index where the character before byte index `end` starts.
std::size_t PrevCharStart(const std::string& t, std::size_t end) {
  std::size_t i = end;
  while (i > 0 && IsContinuation(t[--i])) {
  }
  return i;
}

// 1-based character position of the first c in t, 0 when absent.
std::size_t CharPos(const std::string& t, char c) {
  const std::size_t at = t.find(c);
  return at == std::string::npos ? 0 : CharCount(t.substr(0, at)) + 1;
}

// Removes the last mantissa digit; an exponent, or a number without decimal
// separator, is never touched. Without the locale's separator either "." or
// "," counts as one; with it, a "#" text's thousands separators never do.
void ShortenOneDigit(std::string& t, std::string_view decimalSep) {
  // An integer in a base has no digit to give up.
  const std::string_view body = std::string_view(t).substr(t.starts_with('-') ? 1 : 0);
  if (body.starts_with("0x") || body.starts_with("0o") || body.starts_with("0b")) return;
  // An SI prefix behind the digits stands for the exponent: the last decimal
  // before it goes, and a mark left bare with it.
  for (const SiPrefix& prefix : kSiPrefixes) {
    const std::size_t at = t.size() - prefix.text.size();
    if (!t.ends_with(prefix.text) || at == 0 || !IsAsciiDigit(t[at - 1])) continue;
    std::string_view sep = decimalSep;
    if (sep.empty()) sep = t.find('.') != std::string::npos ? "." : ",";
    const std::size_t mark = t.find(sep);
    if (mark == std::string::npos || mark >= at) return;
    t.erase(at - 1, 1);
    if (at - 1 == mark + sep.size()) t.erase(mark, sep.size());
    return;
  }
  const std::size_t e = CharPos(t, 'E');
  if (e > 5) {
    const std::size_t at = t.find('E');
    const std::size_t from = PrevCharStart(t, at);
    t.erase(from, at - from);
    return;
  }
  if (e > 0) return;
  std::size_t p = 0;
  if (decimalSep.empty()) {
    p = CharPos(t, '.');
    if (p == 0) p = CharPos(t, ',');
  } else if (const std::size_t at = t.find(decimalSep); at != std::string::npos) {
    p = CharCount(t.substr(0, at)) + 1;
  }
  if (p > 1 && !t.empty()) t.erase(PrevCharStart(t, t.size()));
}

// Digits of |n| right-aligned in `width` positions, the sign in front while room is left.
std::string RightAlignedInt(int32_t n, int width, bool withSign) {
  std::string t(static_cast<std::size_t>(width), ' ');
  uint32_t u = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  int pos = width - 1;
  do {
    t[static_cast<std::size_t>(pos--)] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0 && pos >= 0);
  if (withSign && n < 0 && pos >= 0) t[static_cast<std::size_t>(pos)] = '-';
  return t;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string CellPartText(const Cell& c, bool imaginary, const NumFormatSettings& f,
                         const NumLocale& loc) {
  return FloatText(imaginary ? c.Im : c.Re, f.NumFormat, f.NumPrecision, f.NumDigits, loc);
}

std::string StackLine(std::string re, std::string im, bool imValid, int width, int index,
                      std::string_view decimalSep) {
  const int w = std::clamp(width, 10, 80);
  std::string pad = index >= 0 ? RightAlignedInt(index, 3, false) : std::string();
  pad.append(static_cast<std::size_t>(w), ' ');
  const std::size_t padLen = pad.size();
  if (!imValid) {
    KeepChars(re, padLen);
    // One block for the line and the kind tag that callers append.
    std::string line;
    line.reserve(padLen + re.size() + 4);
    line.append(pad, 0, padLen - CharCount(re));
    line += re;
    return line;
  }
  re = TrimBlanks(re);
  im = TrimBlanks(im);
  for (int i = 0; i < 29 && CharCount(re) + CharCount(im) + 6 > padLen; ++i)
    ShortenOneDigit(CharCount(re) > CharCount(im) ? re : im, decimalSep);
  const std::size_t n = CharCount(re) + CharCount(im) + 2;
  std::string line = pad.substr(0, padLen > n ? padLen - n : 0) + re;
  if (!im.empty() && im[0] == '-') return line + " -j" + im.substr(1);
  return line + " j" + im;
}

std::string CellEntryText(const Cell& c, int numFormat, const NumLocale& loc) {
  // Precision 21 is clamped to 17 significant digits by FloatText.
  const std::string r = TrimBlanks(FloatText(c.Re, numFormat, 21, 4, loc));
  if (!c.ImValid) return r;
  const std::string i = TrimBlanks(FloatText(c.Im, numFormat, 21, 4, loc));
  if (!i.empty() && i[0] == '-') return r + "-j" + i.substr(1);
  return r + " j" + i;
}

// Made on every refresh (both depth labels): four characters in place.
std::string IntText4(int32_t n) {
  char t[4] = {' ', ' ', ' ', ' '};
  uint32_t u = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  int pos = 2;
  do {
    t[pos--] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0 && pos >= 0);
  if (n < 0 && pos >= 0) t[pos] = '-';
  return std::string(t, 4);
}

std::string IntText7(int32_t n) { return RightAlignedInt(n, 7, true); }

std::string IntText7Whole(int32_t n) {
  return n <= 9'999'999 && n >= -999'999 ? IntText7(n) : std::to_string(n);
}

std::string HexText4(uint16_t w) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string t(4, '0');
  for (int i = 3; i >= 0; --i, w >>= 4) t[static_cast<std::size_t>(i)] = kHex[w & 0xF];
  return t;
}

int32_t IntScan(std::string_view text) {
  uint32_t value = 0;
  bool negative = false, anyDigit = false;
  for (char c : text) {
    if (c == '-') {
      negative = true;
    } else if (c >= '0' && c <= '9') {
      value = value * 10u + static_cast<uint32_t>(c - '0');
      anyDigit = true;
    } else if (anyDigit) {
      break;
    }
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

int32_t IntegerIn(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && !(text[i] >= '0' && text[i] <= '9')) ++i;
  if (i == text.size()) return 0;
  bool negative = i > 0 && text[i - 1] == '-';
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '-') {
      negative = true;
    } else if (ch >= '0' && ch <= '9') {
      if (v < 100000000000LL) v = v * 10 + (ch - '0');
    } else {
      break;
    }
  }
  if (v > INT32_MAX) v = INT32_MAX;
  return static_cast<int32_t>(negative ? -v : v);
}

int32_t HexScan(std::string_view text, int start, int count) {
  uint32_t value = 0;
  const int64_t size = static_cast<int64_t>(text.size());
  const int64_t end = static_cast<int64_t>(start) - 1 + std::max(count, 1);
  // Positions before the text add leading zeros, which change nothing.
  int64_t i = std::max<int64_t>(static_cast<int64_t>(start) - 1, 0);
  for (; i < end && i < size; ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    uint32_t digit = 0;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    value = value * 16u + digit;
  }
  // Positions past the end read as 0 digits; eight of them shift everything out.
  const int64_t rest = end - i;
  if (rest > 0) value = rest >= 8 ? 0u : value << (4 * rest);
  return static_cast<int32_t>(value);
}

std::string UpperAZ(std::string_view text) {
  std::string t(text);
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return t;
}

std::string TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  std::string t(text);
  std::replace(t.begin(), t.end(), '\t', ' ');
  return t;
}

namespace {

// Bytes of the character at text[i]: a well-formed UTF-8 sequence counts as
// one character, and so does every byte outside one, so a limit in
// characters bounds the bytes of any text.
std::size_t CharBytes(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  const std::size_t n = c < 0xC2 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 1;
  if (n == 1 || i + n > text.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if (!IsContinuation(text[i + k])) return 1;
  return n;
}

}  // namespace

std::size_t Utf8Length(std::string_view text) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); i += CharBytes(text, i)) ++chars;
  return chars;
}

std::string Utf8Left(std::string_view text, std::size_t n) {
  std::size_t end = 0;
  for (std::size_t chars = 0; chars < n && end < text.size(); ++chars) end += CharBytes(text, end);
  return std::string(text.substr(0, end));
}

std::string Utf8LeftBytes(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t end = maxBytes;
  while (end > 0 && IsContinuation(text[end])) --end;
  return std::string(text.substr(0, end));
}

}  // namespace varnex
