// The text of a print line and of a TOS print in each panel format.
#include <gtest/gtest.h>

#include "print_fixture.h"

namespace varnex {
namespace {

// Each case sets the format button and both edits again before PRINT, so it runs the whole way
// from the edit texts to the memo line and does not depend on what the case before left in the
// controls.
TEST_F(PrintTest, TosPrintInEachPanelFormat) {
  struct Case {
    const char* what;
    Cell tos;
    const char* format;  // the RBPpformat button
    const char* p;       // EditDezimals
    const char* d;       // FditDecimals
    const char* legend;  // the entry line
    std::string line;
  };
  const Cell polar = Complex(10, 30, kindDeg);
  const Cell arc = Complex(138.8457333554768L, -0.7666714810055L, kindPi);
  const Cell kart = Complex(1234.5678L, -2, kindKart);
  Cell real = CellInit();
  real.Re = 2.5L;
  Cell big = CellInit();
  big.Re = 1234.56L;
  Cell money = CellInit();
  money.Re = 1234.56789L;
  // The number is right-aligned in 39 columns and a blank parts it from the legend: 36 blanks and
  // 2.5 make 39. An angle tag stands outside that width, as in 33 blanks, the six columns of 10
  // j30 and then the degree sign. The panel's 3 gives E four significant digits, 1.235E+03.
  const Case cases[] = {
      {"G, 17 and 2", real, "RBGeneral", "17", "2", "radius", Blanks(36) + "2.5 radius"},
      {"E with 3 and 2: precision 4", big, "RBExponent", "3", "2", "", Line39("1.235E+03", "")},
      {"E with a precision beyond any integer: 17 digits", big, "RBExponent", "99999999999", "2",
       "", Line39("1.2345600000000000E+03", "")},
      {"f with 2 decimals", big, "RBFixed", "17", "2", "x", Line39("1234.56", "x")},
      {"# groups thousands", money, "RBNumber", "17", "1", "n", Line39("1,234.6", "n")},
      {"currency: at most 3 decimals", money, "RBCurrency", "17", "5", "amount",
       Line39("$1,234.568", "amount")},
      {"currency of a complex value is G", kart, "RBCurrency", "17", "5", "z",
       Line39("1234.5678 -j2", "z")},
      {"a vector in degrees ends with its tag", polar, "RBGeneral", "17", "2", "v",
       Blanks(33) + "10 j30\xC2\xB0 v"},
      {"a vector in radians ends with its tag", arc, "RBGeneral", "13", "2", "R2",
       Blanks(7) + "138.8457333555 -j0.7666714810055\xCF\x80 R2"},
      {"a rectangular value has none", kart, "RBGeneral", "17", "2", "z",
       Line39("1234.5678 -j2", "z")},
      {"empty legend keeps the blank", real, "RBGeneral", "17", "2", "", Blanks(36) + "2.5 "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    collector().PButtonClick();
    calc.stack.StackClear();
    Push(k.tos);
    Set(k.format, true);
    Edit("EditDezimals", k.p);
    Edit("FditDecimals", k.d);
    calc.SetEntryText(k.legend);
    Press("PRINT");
    ASSERT_EQ(Memo().size(), 1u);
    EXPECT_EQ(Memo()[0], k.line);
    EXPECT_EQ(Depth(), 1);  // PRINT alone leaves the stack
  }
}

TEST_F(PrintTest, AGroupedLineWithoutDecimalsKeepsEveryIntegerDigit) {
  const Cell big = Complex(1E15L, 1E15L, kindKart);
  // Each part takes 21 columns, and with the blank and the j the text is 44 wide. It runs past the
  // field without padding instead of losing digits.
  RegSTyp rec{fmtNumber, 17, 0, "q"};
  // Too long for 39 columns, but there is no decimal digit to give up.
  EXPECT_EQ(PrintLine(big, rec, calc.locale), "1,000,000,000,000,000 j1,000,000,000,000,000 q");
  const NumLocale german{",", ".", "\xE2\x82\xAC", 2, 3, 8};
  EXPECT_EQ(PrintLine(big, rec, german), "1.000.000.000.000.000 j1.000.000.000.000.000 q");
  // With decimals the decimal digits go first, from the longer part.
  rec.Digits = 3;
  // With three decimals the text would be 17 + 1 + 18 = 36 columns. The imaginary part is the
  // longer one by its j, so it loses one decimal, which leaves 35 columns and four blanks of
  // padding.
  EXPECT_EQ(PrintLine(Complex(1E9L, 1E9L, kindKart), rec, german),
            "    1.000.000.000,000 j1.000.000.000,00 q");
}

TEST_F(PrintTest, LongLegendsAreCutTo255BytesOnWholeCharacters) {
  Cell c = CellInit();
  c.Re = 1;
  RegSTyp rec;
  // The limit covers the whole line: 39 columns of number and one blank leave 215 bytes for the
  // legend.
  rec.Name = std::string(300, 'n');
  EXPECT_EQ(PrintLine(c, rec, calc.locale).size(), 255u);
  rec.Name = "";
  for (int i = 0; i < 150; ++i) rec.Name += "\xC3\xA9";  // é, two bytes
  // 215 bytes hold 107 two-byte characters and one byte over; that byte is left out, since half a
  // character would break the UTF-8 text.
  const std::string line = PrintLine(c, rec, calc.locale);
  EXPECT_EQ(line.size(), 254u);  // 40 + 107 whole characters
  EXPECT_EQ(line.substr(252), "\xC3\xA9");
}

TEST_F(PrintTest, RegisterLinesUseTheRegistersOwnSettings) {
  // Here a precision of 3 in E gives three significant digits, 3.14E+04, one fewer than the same 3
  // typed on the panel. Currency puts a negative amount in parentheses.
  struct Case {
    int32_t format;
    uint8_t precision, digits;
    Ext value;
    const char* number;
  } cases[] = {{fmtG, 17, 4, 3.14159L, "3.14159"},
               {fmtE, 3, 2, 31415.9L, "3.14E+04"},
               {fmtF, 17, 2, 3.14159L, "3.14"},
               {fmtNumber, 17, 0, 1234567, "1,234,567"},
               {fmtCurrency, 2, 2, -5.5L, "($5.50)"}};
  for (const Case& k : cases) {
    SetReg(5, k.value, k.format, k.precision, k.digits, "pi-ish");
    EXPECT_EQ(RegLine(5), Line39(k.number, "pi-ish")) << k.format;
  }
}

TEST(ScanEditNumber, ReadsLikeIntScanButNeverWrapsIntoRange) {
  // Other characters before the first digit are skipped and the scan ends behind the last one, so
  // x5y gives 5. 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits; it stops at the largest
  // value instead, and a large negative number stops at -2147483647.
  struct Case {
    const char* text;
    int32_t n;
  } cases[] = {{"12", 12},
               {"  7 ", 7},
               {"from", 0},
               {"-3", -3},
               {"x5y", 5},
               {"0000000000042", 42},
               {"4294967297", 2147483647},
               {"-99999999999", -2147483647}};
  for (const Case& k : cases) EXPECT_EQ(ScanEditNumber(k.text), k.n) << k.text;
}

}  // namespace
}  // namespace varnex
