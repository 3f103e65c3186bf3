// The display formats of the stack and register views: each format's text,
// the lines it makes, and that every ENG text reads back through the entry line.
#include "core/viewtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/units.h"

namespace varnex {
namespace {

const NumLocale kDot;
const NumFormatSettings kG;  // G with 14 digits, as the views use it

std::string Text(Ext v, ViewFormat f, int digits, const NumLocale& loc = kDot) {
  ViewSettings s;
  s.format = f;
  s.significant = digits;
  s.decimals = digits;
  return ViewNumberText(v, s, kG, loc);
}

TEST(ViewText, EachFormatWritesTheEngineersText) {
  using F = ViewFormat;
  constexpr Ext kTwo63 = 9223372036854775808.0L;
  const struct {
    Ext value;
    ViewFormat format;
    int digits;
    const char* text;
  } cases[] = {
      {1.034E-4L, F::ENG, 4, "103.4\xC2\xB5"},
      {0.00010340000000001L, F::ENG, 6, "103.4\xC2\xB5"},
      {4700, F::ENG, 6, "4.7k"},
      {6000, F::ENG, 6, "6k"},
      {-2.5E-9L, F::ENG, 6, "-2.5n"},
      {0.5L, F::ENG, 6, "500m"},
      {0.001L, F::ENG, 6, "1m"},
      {12345678, F::ENG, 6, "12.3457M"},
      {999.9996L, F::ENG, 6, "1k"},  // the rounding carries into the next prefix
      {47000, F::ENG, 1, "50k"},     // more whole digits than significant ones
      {1, F::ENG, 6, "1"},
      {0, F::ENG, 6, "0"},
      {1E12L, F::ENG, 6, "1T"},
      {1E15L, F::ENG, 6, "1E15"},  // beyond tera: E and a multiple of 3
      {1.5E-17L, F::ENG, 6, "15E-18"},
      {-2.5E-9L, F::SCI, 4, "-2.500E-9"},
      {1234.5L, F::SCI, 6, "1.23450E+3"},
      {7, F::SCI, 1, "7E+0"},
      {0, F::SCI, 3, "0.00E+0"},
      {3.14159L, F::FIX, 4, "3.1416"},
      {-0.00001L, F::FIX, 4, "0.0000"},  // rounds to zero: no sign
      {2.5L, F::FIX, 0, "3"},
      {15, F::HEX, 6, "0xF"},
      {-31, F::HEX, 6, "-0x1F"},
      {0, F::HEX, 6, "0x0"},
      {-kTwo63, F::HEX, 6, "-0x8000000000000000"},
      {kTwo63, F::HEX, 6, "9.2233720368548E18"},  // beyond 64 bits: as in G
      {2.5L, F::HEX, 6, "2.5"},
      {8, F::OCT, 6, "0o10"},
      {5, F::BIN, 6, "0b101"},
      {1.5E-4L, F::G, 6, "0.00015"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Text(c.value, c.format, c.digits), c.text)
        << static_cast<double>(c.value) << " in " << kViewFormatNames[static_cast<int>(c.format)];
  NumLocale comma;
  comma.decimalSep = ",";
  EXPECT_EQ(Text(1.034E-4L, F::ENG, 4, comma), "103,4\xC2\xB5");
  EXPECT_EQ(Text(-2.5E-9L, F::SCI, 4, comma), "-2,500E-9");
}

Cell Complex(Ext re, Ext im, int32_t kind = kindKart) {
  Cell c = CellInit();
  c.Re = re;
  c.Im = im;
  c.ImValid = true;
  c.Kind = kind;
  return c;
}

std::string Line(const Cell& c, ViewFormat f, int digits, int index = -1) {
  ViewSettings s;
  s.format = f;
  s.significant = digits;
  s.decimals = digits;
  return ViewLine(c, s, kG, kDot, 28, index);
}

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

TEST(ViewText, LinesKeepTheViewsWidthAndTheAngleStaysInG) {
  using F = ViewFormat;
  EXPECT_EQ(Line(Complex(4700, 2200), F::ENG, 6), Blanks(18) + "4.7k j2.2k");
  // A vector's length follows the format, its angle does not.
  EXPECT_EQ(Line(Complex(4700, 30, kindDeg), F::ENG, 6), Blanks(20) + "4.7k j30\xC2\xB0");
  EXPECT_EQ(Line(Complex(15, -1, kindKart), F::HEX, 6), Blanks(19) + "0xF -j0x1");
  EXPECT_EQ(Line(RealCell(255), F::HEX, 6, 7), "  7" + Blanks(24) + "0xFF");
  // A complex line too long loses decimals before the prefix, never the prefix.
  const std::string shortened =
      Line(Complex(1.23456789012345E-4L, 9.87654321098765E5L), F::ENG, 17);
  EXPECT_EQ(shortened, Blanks(4) + "123.456789\xC2\xB5 j987.654321k");
  // FIX too long for the line shows as in G; an integer in a base is never cut.
  EXPECT_EQ(Line(RealCell(1E30L), F::FIX, 4), Blanks(24) + "1E30");
  const std::string bits = Line(RealCell(std::ldexp(1.0L, 40)), F::BIN, 6);
  EXPECT_EQ(bits, "0b1" + std::string(40, '0'));
  // In G the line is the number text rules' line.
  EXPECT_EQ(Line(Complex(3, -4), F::G, 6), Blanks(23) + "3 -j4");
}

}  // namespace
}  // namespace varnex
