// Number text: every number the calculator shows or writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/cell.h"
#include "core/numlocale.h"

namespace varnex {

constexpr std::size_t kMaxText = 255;

enum NumFormatCode : int32_t { fmtG = 0, fmtE = 1, fmtF = 2, fmtNumber = 3, fmtCurrency = 4 };

// The display format: format code, significant digits, exponent digits / decimals.
struct NumFormatSettings {
  int32_t NumFormat = fmtG;
  uint8_t NumPrecision = 14;
  uint8_t NumDigits = 4;
};

// value -> text in format G, E, f, # or EUR-style currency; Nan, +Inf, -Inf for specials.
std::string FloatText(Ext value, int format, int precision, int digits, const NumLocale& loc);
// The value in format E with 21 significant digits and a four-digit exponent,
// the sign of -0 kept: read back, it gives the same 80 bits.
std::string RoundTripText(Ext value, const NumLocale& loc);
// FloatText of the cell's Im (imaginary) or Re in the given display format.
std::string CellPartText(const Cell& c, bool imaginary, const NumFormatSettings& f,
                         const NumLocale& loc);
// One right-aligned line of width w (10..80), with a 3-digit index in front when index >= 0.
// A complex line too long for it loses mantissa digits of numbers that have
// the decimal separator decimalSep (empty: "." or ",").
std::string StackLine(std::string re, std::string im, bool imValid, int width, int index,
                      std::string_view decimalSep = {});
// The text a cell is put into the entry line as ("3 j4", "3-j4").
std::string CellEntryText(const Cell& c, int numFormat, const NumLocale& loc);

std::string IntText4(int32_t n);
std::string IntText7(int32_t n);
// IntText7, or every digit of a number that has more than seven places.
std::string IntText7Whole(int32_t n);
std::string HexText4(uint16_t w);
int32_t IntScan(std::string_view text);
// The first decimal number in text: leading non-digits skipped, a "-" met
// on the way makes it negative; 0 without digits. Beyond the 32-bit range
// it is INT32_MAX (or its negative), never wrapped.
int32_t IntegerIn(std::string_view text);
int32_t HexScan(std::string_view text, int start, int count);
std::string UpperAZ(std::string_view text);
std::string TrimBlanks(std::string_view text);

// UTF-8 aware lengths and cuts: a cut never splits a character. A byte that
// is not part of a well-formed sequence counts as a character of its own.
std::size_t Utf8Length(std::string_view text);
// The first n characters of text.
std::string Utf8Left(std::string_view text, std::size_t n);
// At most maxBytes bytes of text, ending on a whole character.
std::string Utf8LeftBytes(std::string_view text, std::size_t maxBytes);

}  // namespace varnex
