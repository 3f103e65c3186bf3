// The state file: its exact lines, round trips of everything it keeps, and the
// reading rules for files that were edited, cut short or damaged.
#include "persist/state_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "persist/text_file.h"
#include "persist_fixture.h"
#include "support/calc_fixture.h"

namespace varnex {
namespace {

// The value 0 as a state line spells it: 21 significant digits and a four-digit exponent. 21
// digits are what a 64-bit significand needs to come back exactly from decimal text, so a shorter
// format would break the bit-for-bit checks below.
const std::string kZero = "0.00000000000000000000E+0000";

// Two ways to drive the reader: RoundTrip writes the fixture's calculator and reads the file into
// another one, while ReadText feeds literal lines to the fixture's own calculator. The two use
// different file names in the same folder.
class StateFileTest : public CalcTest {
 protected:
  // Writes the calculator's state and reads it into a fresh calculator.
  void RoundTrip(Calculator& into, const std::string* scriptName = nullptr,
                 std::string* nameRead = nullptr) {
    const std::string path = dir / "Varnex.USAV";
    std::string error;
    // A failed ASSERT here returns from this helper only. The calling test goes on and compares a
    // calculator that has read nothing, so look at this first failure before the mismatches that
    // follow it.
    ASSERT_TRUE(WriteFileAtomic(path, JoinCrLf(StateFileLines(calc, scriptName)), error)) << error;
    ASSERT_TRUE(ReadAllFromFile(into, path, nameRead, nullptr));
  }
  // Reads file text into the fixture's calculator.
  void ReadText(const std::string& text, std::vector<std::string>* probe = nullptr) {
    const std::string path = dir / "in.USAV";
    WriteBytes(path, text);
    // As at start: the file is read into reset stacks and registers.
    calc.stack.StackClear();
    calc.regs.RegReset();
    ASSERT_TRUE(ReadAllFromFile(calc, path, &scriptName, probe));
  }

  TempDir dir;
  std::string scriptName = "*.varnex";
};

// An Ext has 10 bytes of value and the rest is padding with no defined content, so just those 10
// are compared. The == operator would not do: it takes -0.0 and 0.0 as equal.
bool SameBits(Ext a, Ext b) { return std::memcmp(&a, &b, 10) == 0; }

// b read back from a file that a wrote: the same 80 bits.
void ExpectSameCell(const Cell& a, const Cell& b, const std::string& what) {
  EXPECT_TRUE(SameBits(a.Re, b.Re)) << what;
  // The callers pass the cell read back as a and the one that was written as b. A real part marked
  // valid must therefore come back valid, while one that was not marked may come back marked,
  // since the file holds a number for it either way.
  if (b.ReValid) {
    EXPECT_TRUE(a.ReValid) << what;
  }
  EXPECT_EQ(a.ImValid, b.ImValid) << what;
  // The flags were compared just above, so one of them is enough here. Without a valid imaginary
  // part the content of Im does not matter.
  if (a.ImValid) {
    EXPECT_TRUE(SameBits(a.Im, b.Im)) << what;
  }
  EXPECT_EQ(a.Kind, b.Kind) << what;
}

TEST_F(StateFileTest, LinesComeInTheirFixedOrder) {
  PushReal(5);
  PushReal(0);
  PushReal(7);
  calc.regs.SetProps(0, RegSTyp{1, 15, 2, "radius"});
  const std::string name = "/home/u/loop.VSAV";
  const auto lines = StateFileLines(calc, &name);
  // The sum is 675: all 32 slots of both stacks and all 300 registers get a line, used or not. The
  // indices below follow from it, for example 1 + 32 + 1 + 32 = 66 for the depth heading and 674
  // for the last line.
  ASSERT_EQ(lines.size(), 1u + 32 + 1 + 32 + 2 + 2 + 1 + 300 + 1 + 300 + 2 + 1);
  EXPECT_EQ(lines[0], "----stack values");
  // Slot 0 is the top of the stack, so the 7 pushed last is written first. The reader relies on
  // position alone, as an ST line carries no slot number.
  EXPECT_EQ(lines[1], "ST 7.00000000000000000000E+0000");
  EXPECT_EQ(lines[2], "ST " + kZero);
  EXPECT_EQ(lines[3], "ST 5.00000000000000000000E+0000");
  EXPECT_EQ(lines[32], "ST " + kZero);
  EXPECT_EQ(lines[33], "---->R I stack values:");
  EXPECT_EQ(lines[34], "IS " + kZero);
  EXPECT_EQ(lines[66], "---->R I stack depth:");
  EXPECT_EQ(lines[67], "ID   0 ");
  EXPECT_EQ(lines[68], "----scriptfile:");
  EXPECT_EQ(lines[69], "SF /home/u/loop.VSAV");
  EXPECT_EQ(lines[70], "----register values:");
  EXPECT_EQ(lines[71], "RV " + kZero);
  EXPECT_EQ(lines[371], "----register comments:");
  // The four characters are the precision as two hex digits, then one for Digits and one for
  // Format: 15, 2 and 1 give 0F, 2 and 1. The 1140 of an untouched register is precision 17,
  // Digits 4, Format 0.
  EXPECT_EQ(lines[372], "RC 0F21 radius");
  EXPECT_EQ(lines[373], "RC 1140 ");
  EXPECT_EQ(lines[375], "RC 1140 edit here");
  EXPECT_EQ(lines[672], "----entry line history:");
  EXPECT_EQ(lines[673], "EH ENTRY LINE");
  EXPECT_EQ(lines[674], "----end");
  // Without a script line there is no script file name; without history no section.
  calc.SetEntryHistory({});
  const auto bare = StateFileLines(calc, nullptr);
  // Four lines go: the script heading with its SF line, and the history heading with its single EH
  // line. A section without content loses its heading too.
  EXPECT_EQ(bare.size(), lines.size() - 4);
  EXPECT_EQ(bare[68], "----register values:");
  EXPECT_EQ(bare.back(), "----end");
  EXPECT_EQ(bare[bare.size() - 2], "RC 1140 ");
}

TEST_F(StateFileTest, CellSaveTextOfEachKind) {
  const NumLocale dot, comma{",", ".", "$", 2, 0, 0};
  struct Case {
    const char* what;
    Cell cell;
    std::string text;
  } cases[] = {
      {"real",
       [] {
         Cell c = CellInit();
         c.Re = -1234.5L;
         return c;
       }(),
       "-1.23450000000000000000E+0003"},
      {"3-j4", Complex(3, -4), "3.00000000000000000000E+0000+j-4.00000000000000000000E+0000"},
      {"polar deg", Complex(5, 30, kindDeg),
       "5.00000000000000000000E+0000+j3.00000000000000000000E+0001d"},
      {"polar pi", Complex(5, 0.5L, kindPi),
       "5.00000000000000000000E+0000+j5.00000000000000000000E-0001p"},
      {"odim with Im", Complex(1, 2, kindOdim),
       "1.00000000000000000000E+0000+j2.00000000000000000000E+0000"},
  };
  // The sign of the imaginary part stands after the j, so -4 becomes +j-4. A suffix is written for
  // degrees and pi only: a kindOdim cell with an imaginary part gets none, and such a text is read
  // back as kindKart.
  for (const Case& c : cases) EXPECT_EQ(CellSaveText(c.cell, dot), c.text) << c.what;
  EXPECT_EQ(CellSaveText(Complex(3, -4), comma),
            "3,00000000000000000000E+0000+j-4,00000000000000000000E+0000");
  // A separator that the reader does not know falls back to the dot.
  const NumLocale odd{"\xD9\xAB", " ", "$", 2, 0, 0};
  EXPECT_EQ(CellSaveText(CellInit(), odd), kZero);
}

TEST_F(StateFileTest, EverythingKeptSurvivesARoundTrip) {
  const Cell stack[] = {Complex(3, -4), Complex(5, 30, kindDeg), Complex(2, 1.25L, kindPi),
                        [] {
                          Cell c = CellInit();
                          c.Re = 1.0L / 3;
                          return c;
                        }(),
                        [] {
                          Cell c = CellInit();
                          c.Re = -6.02214076E-23L;
                          return c;
                        }()};
  for (const Cell& c : stack) Push(c);
  calc.stack.IPush(Complex(1, 2));
  calc.stack.IPush([] {
    Cell c = CellInit();
    c.Re = 42;
    return c;
  }());
  calc.regs.SetCell(0, Complex(7, -0.5L, kindDeg));
  calc.regs.SetCell(299, [] {
    Cell c = CellInit();
    c.Re = 2.718281828459045235L;
    return c;
  }());
  calc.regs.SetProps(5, RegSTyp{4, 9, 3, "Ω load \xE2\x82\xAC"});
  calc.regs.SetProps(299, RegSTyp{2, 17, 15, "last"});
  calc.SetEntryHistory({"3+j4", "2*PI", "12.5"});
  const std::string name = "/tmp/a b/run.VSAV";

  FakeHost h2;
  App other(h2);
  std::string nameRead;
  RoundTrip(other.calc, &name, &nameRead);
  const Calculator& b = other.calc;
  EXPECT_EQ(b.stack.StackDepth, 5);
  // All 32 slots are compared, not just the five pushed, so a value that strays into an unused
  // slot shows up as well.
  for (int i = 0; i < kStackSize; ++i)
    ExpectSameCell(b.stack.DataStack[i], calc.stack.DataStack[i], "ST " + std::to_string(i));
  EXPECT_EQ(b.stack.IStackDepth, 2);
  for (int i = 0; i < 2; ++i)
    ExpectSameCell(b.stack.IStack[i], calc.stack.IStack[i], "IS " + std::to_string(i));
  for (int n : {0, 299})
    ExpectSameCell(b.regs.RegCells[n], calc.regs.RegCells[n], "RV " + std::to_string(n));
  for (int n : {0, 3, 5, 299}) {
    const RegSTyp &x = b.regs.RegProps[n], &y = calc.regs.RegProps[n];
    EXPECT_EQ(x.Format, y.Format) << n;
    EXPECT_EQ(x.Precision, y.Precision) << n;
    EXPECT_EQ(x.Digits, y.Digits) << n;
    EXPECT_EQ(x.Name, y.Name) << n;
  }
  EXPECT_EQ(b.EntryHistory, calc.EntryHistory);
  EXPECT_EQ(nameRead, name);
}

// Any 80-bit value, of either sign: random significand and exponent, the
// exponent 0 giving subnormals.
Ext RandomExtended(std::mt19937_64& rng) {
  const uint64_t m = rng();
  // The remainder runs from 0 to 0x7FFE. The exponent 0x7FFF is left out because it stands for
  // infinities and NaNs, which are not numbers to be saved.
  const uint16_t e = static_cast<uint16_t>(rng() % 0x7FFF);
  const uint16_t sign = static_cast<uint16_t>((rng() & 1) << 15);
  // The integer bit follows the exponent, as the processor writes it.
  const uint64_t mant = e == 0 ? m & ~(uint64_t{1} << 63) : m | (uint64_t{1} << 63);
  const uint16_t top = static_cast<uint16_t>(sign | e);
  Ext v = 0;
  std::memcpy(&v, &mant, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &top, 2);
  return v;
}

TEST_F(StateFileTest, EveryValueComesBackBitForBit) {
  constexpr Ext kMax = std::numeric_limits<Ext>::max();
  constexpr Ext kTiny = std::numeric_limits<Ext>::denorm_min();
  constexpr Ext kMinNormal = std::numeric_limits<Ext>::min();
  // The edges of the range come first: the largest value, the smallest subnormal, the smallest
  // normal and the subnormal just below it, both zeros, and fractions with no finite binary form.
  std::vector<Ext> values = {kMax,       -kMax,
                             kTiny,      -kTiny,
                             kMinNormal, -kMinNormal,
                             -0.0L,      0.0L,
                             1.0L / 3,   2.0L / 3,
                             0.1L,       kMinNormal - kTiny,
                             1E4932L,    -9.99999999999999999999E-4933L};
  // The seed is fixed, so each run tries the same values and a failure can be repeated.
  std::mt19937_64 rng(20261215);
  while (values.size() < 3 * 364) values.push_back(RandomExtended(rng));
  // Each round fills every stack, I-stack and register slot, real and imaginary parts.
  for (std::size_t at = 0; at < values.size();) {
    // A cell takes two values, so a round over 32 + 32 + 300 = 364 slots uses 728. The 1092 values
    // last for one and a half rounds; in the second the index wraps and the first 364 are used
    // again.
    auto next = [&] { return values[at++ % values.size()]; };
    auto cell = [&] {
      Cell c = CellInit();
      c.Re = next();
      c.Im = next();
      c.ImValid = true;
      c.Kind = kindKart;
      return c;
    };
    for (int k = 0; k < kStackSize; ++k) calc.stack.SetCell(k, cell());
    for (int k = 0; k < kStackSize; ++k) calc.stack.SetICell(k, cell());
    for (int n = 0; n < kRegisterCount; ++n) calc.regs.SetCell(n, cell());
    // The I-stack depth goes into the file and slots above it are cleared on reading, so it must
    // be 32 here or the upper I-stack cells would not come back.
    calc.stack.SetDepth(kStackSize);
    calc.stack.SetIDepth(kStackSize);
    FakeHost h2;
    App other(h2);
    RoundTrip(other.calc);
    const Calculator& b = other.calc;
    for (int i = 0; i < kStackSize; ++i) {
      ExpectSameCell(b.stack.DataStack[i], calc.stack.DataStack[i], "ST " + std::to_string(i));
      ExpectSameCell(b.stack.IStack[i], calc.stack.IStack[i], "IS " + std::to_string(i));
    }
    for (int n = 0; n < kRegisterCount; ++n)
      ExpectSameCell(b.regs.RegCells[n], calc.regs.RegCells[n], "RV " + std::to_string(n));
    EXPECT_EQ(b.stack.StackDepth, kStackSize);
  }
  EXPECT_EQ(CellSaveText(Complex(std::numeric_limits<Ext>::max(), -0.0L), NumLocale{}),
            "1.18973149535723176502E+4932+j-0.00000000000000000000E+0000");
}

TEST_F(StateFileTest, OlderAndOddDigitTextsReadAsBefore) {
  // 17-digit texts of older files; a maximum rounded up beyond the range, and
  // digits beyond any precision, keep the slot as it was or read close.
  ReadText(
      "ST 3.3333333333333333E-0001\r\n"
      "ST 1.1897314953572318E+4932\r\n"
      "ST 1." +
      std::string(300, '5') +
      "E+0000\r\n"
      "ST 1E99999\r\nST -1E-99999\r\n");
  // The expected value is the 17-digit text itself, not 1/3: so few digits do not determine an
  // 80-bit value.
  EXPECT_EQ(Re(0), 3.3333333333333333E-1L);
  // The refused line still takes its slot. Otherwise the 1.555... of the next line would have
  // landed here.
  EXPECT_EQ(Re(1), 0);  // beyond the extended range: not stored
  EXPECT_TRUE(std::isfinite(Re(2)));
  EXPECT_TRUE(std::isfinite(Re(3)));
  EXPECT_EQ(Re(4), 0);
}

TEST_F(StateFileTest, DepthCountsUpToTheLastNonZeroSlot) {
  PushReal(0);
  PushReal(2);
  FakeHost h2;
  App other(h2);
  RoundTrip(other.calc);
  // The stack depth is not stored but found from the slots. The 2 lies in slot 0 and the 0 below
  // it in slot 1, so a depth of 2 comes back as 1: zeros at the bottom are lost.
  EXPECT_EQ(other.calc.stack.StackDepth, 1);
  EXPECT_EQ(other.calc.stack.DataStack[0].Re, 2);

  // An imaginary part alone makes a slot count: 0+j1 in the third line gives depth 3, and the zero
  // after it adds nothing.
  ReadText("ST 0\r\nST 0\r\nST 0+j1\r\nST 0\n");
  EXPECT_EQ(Depth(), 3);
  ReadText("ST 0\r\n");
  EXPECT_EQ(Depth(), 0);
}

TEST_F(StateFileTest, CommaFileReadsUnderDotLocaleAndTheReverse) {
  Push(Complex(-0.125L, 1E300L));
  PushReal(1234567.875L);
  for (const char* sep : {",", "."}) {
    // The writer's locale decides the separator in the file, and the reader below gets the
    // opposite one, so both directions are covered.
    calc.locale.decimalSep = sep;
    FakeHost h2;
    App other(h2, NumLocale{std::string(sep) == "," ? "." : ",", " ", "$", 2, 0, 0});
    RoundTrip(other.calc);
    ExpectSameCell(other.calc.stack.DataStack[0], calc.stack.DataStack[0], sep);
    ExpectSameCell(other.calc.stack.DataStack[1], calc.stack.DataStack[1], sep);
  }
}

TEST_F(StateFileTest, SuffixesChooseTheKind) {
  ReadText(
      "ST 1+j2\r\nST 1+j2d\r\nST 1+j2p\r\nST 1+j2h\r\nST 5h\r\nST 1+j2 d \r\n"
      "IS 1+j2h\r\nIS 1+j2\r\nID 2\r\n"
      "RV 1+j2h\r\nRV 3+j4p\r\nRV 7\r\n");
  const int32_t kinds[] = {kindKart, kindDeg, kindPi, kindOdim, kindOdim, kindDeg};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Slot(i).Kind, kinds[i]) << "ST line " << i;
  EXPECT_EQ(Slot(4).Re, 5);
  EXPECT_FALSE(Slot(4).ImValid);
  // In an IS line the h suffix is accepted and the imaginary part kept, but the kind becomes
  // kindKart, unlike in an ST line.
  EXPECT_EQ(calc.stack.IStack[0].Kind, kindKart);
  EXPECT_TRUE(calc.stack.IStack[0].ImValid);
  // No "h" for registers: the imaginary text does not evaluate, the real part is kept.
  EXPECT_EQ(calc.regs.RegCells[0].Re, 1);
  EXPECT_FALSE(calc.regs.RegCells[0].ImValid);
  EXPECT_EQ(calc.regs.RegCells[1].Kind, kindPi);
  EXPECT_EQ(calc.regs.RegCells[2].Re, 7);
  EXPECT_EQ(calc.regs.RegCells[2].Kind, kindOdim);
}

TEST_F(StateFileTest, IStackDepthIsClampedAndSlotsAboveItCleared) {
  struct Case {
    const char* text;
    // Finite depths are cut to whole numbers and held within 0 to 32: 2.9 gives 2 and -3 gives 0.
    // 1E4000 is finite in an Ext but fits no integer, so the limit has to apply before the
    // conversion. Text that gives no finite number means 0.
    int32_t depth;
  } cases[] = {{"40", 32},  {"-3", 0}, {" 2.9 ", 2}, {"1E4000", 32}, {"Nan", 0},
               {"+Inf", 0}, {"x", 0},  {"  5 ", 5},  {"1E30", 32}};
  for (const Case& c : cases) {
    calc.stack.SetIDepth(7);
    ReadText("IS 9\r\nIS 8\r\nIS 7\r\nID " + std::string(c.text) + "\r\n");
    EXPECT_EQ(calc.stack.IStackDepth, c.depth) << c.text;
    for (int i = c.depth; i < kStackSize; ++i)
      EXPECT_EQ(calc.stack.IStack[i].Re, 0) << c.text << " slot " << i;
  }
}

TEST_F(StateFileTest, RegisterSettingsAndNames) {
  ReadText("RC 0F21 radius\r\nRC   1140   spaced name  \r\nRC zz\r\nRC 1\r\n");
  const RegSTyp& r0 = calc.regs.RegProps[0];
  EXPECT_EQ(r0.Precision, 15);
  EXPECT_EQ(r0.Digits, 2);
  EXPECT_EQ(r0.Format, 1);
  EXPECT_EQ(r0.Name, "radius");
  EXPECT_EQ(calc.regs.RegProps[1].Precision, 17);
  EXPECT_EQ(calc.regs.RegProps[1].Name, "  spaced name");  // trimmed, then five characters off
  // A text too short to hold settings and a name still uses up its register's turn, so later RC
  // lines keep their places.
  EXPECT_EQ(calc.regs.RegProps[2].Name, "");
  EXPECT_EQ(calc.regs.RegProps[3].Name, "");  // "edit here" replaced
  // Settings that do not fit their digit are capped rather than spilling over.
  calc.regs.SetProps(0, RegSTyp{4, 17, 18, "x"});
  const auto lines = StateFileLines(calc, nullptr);
  const auto head = std::find(lines.begin(), lines.end(), "----register comments:");
  ASSERT_NE(head, lines.end());
  // 17 is 11 in hex. Digits 18 does not fit one hex digit and becomes F, and Format stays 4, so
  // the name still starts at the same column.
  EXPECT_EQ(*(head + 1), "RC 11F4 x");
}

TEST_F(StateFileTest, EntryHistoryOrderPlaceholderAndLimit) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "EH  item" + std::to_string(i) + " \r\n";
  ReadText("EH ENTRY LINE\r\n" + text);
  // Of the 41 lines the first 36 count. ENTRY LINE is one of them and is then dropped, which
  // leaves item0 to item34 in file order.
  ASSERT_EQ(calc.EntryHistory.size(), 35u);  // the placeholder took a place of the 36
  EXPECT_EQ(calc.EntryHistory.front(), "item0");
  EXPECT_EQ(calc.EntryHistory.back(), "item34");
  // A full history of the entry line comes back whole.
  calc.SetEntryHistory({});
  for (int i = 0; i < kEntryHistoryMax; ++i) calc.AddEntryHistory("1+" + std::to_string(i));
  FakeHost h2;
  App other(h2);
  RoundTrip(other.calc);
  EXPECT_EQ(other.calc.EntryHistory, calc.EntryHistory);
  // A file without history lines empties the history.
  ReadText("----end\r\n");
  EXPECT_TRUE(calc.EntryHistory.empty());
}

TEST_F(StateFileTest, SurplusLinesAreIgnored) {
  std::string text;
  for (int i = 1; i <= 34; ++i) text += "ST " + std::to_string(i) + "\r\n";
  // RV and RC lines alternate here, so each key must count its own lines: the 300th of either
  // belongs to register 299, and the last two are dropped.
  for (int i = 1; i <= 302; ++i)
    text += "RV " + std::to_string(i) + "\r\nRC 1140 r" + std::to_string(i) + "\r\n";
  ReadText(text);
  EXPECT_EQ(Depth(), 32);
  EXPECT_EQ(Re(31), 32);
  EXPECT_EQ(calc.regs.RegCells[299].Re, 300);
  EXPECT_EQ(calc.regs.RegProps[299].Name, "r300");
}

TEST_F(StateFileTest, MissingFileChangesNothing) {
  PushReal(4);
  calc.SetEntryHistory({"4"});
  std::vector<std::string> probe = {"old"};
  EXPECT_FALSE(ReadAllFromFile(calc, dir / "none.USAV", &scriptName, &probe));
  EXPECT_EQ(Re(0), 4);
  EXPECT_EQ(calc.EntryHistory, std::vector<std::string>{"4"});
  // The view is emptied even when the read fails, while stack and history stay as they were.
  EXPECT_TRUE(probe.empty());
  EXPECT_FALSE(ReadAllFromFile(calc, dir.path(), &scriptName, &probe));  // a folder
}

TEST_F(StateFileTest, DamagedFilesNeverStoreANonNumber) {
  static const char kBinary[] = "\0\xFF\xFEST \x01\x80\r\rRV \xC3\r\nEH \0x\n";
  const std::string big(300, '7');
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"truncated mid-line", "ST 1.5\r\nST 2.0000000000000"},
      {"binary", std::string(kBinary, sizeof kBinary - 1)},
      {"NaN and Inf texts", "ST Nan\r\nST +Inf\r\nST -Inf\r\nST 1+jNan\r\nRV Inf\r\nRV 1E5000\r\n"},
      {"out of range", "ST 1E4000*1E4000\r\nST 1E-5000\r\nRV -1E4932*10\r\nIS 1E4933\r\n"},
      {"overlong lines", "ST " + big + "\r\nEH " + big + "\r\nRC 1140 " + big + "\r\n"},
      {"unknown keys", "XX 1\r\nst 5\r\nST\r\nS\r\n\r\n----end\r\nT0 7\r\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> probe;
    ReadText(c.text, &probe);
    for (const CellStack* s : {&calc.stack.DataStack, &calc.stack.IStack})
      for (const Cell& cell : *s) {
        EXPECT_TRUE(IsFinite(cell.Re)) << c.what;
        EXPECT_TRUE(!cell.ImValid || IsFinite(cell.Im)) << c.what;
      }
    for (const Cell& cell : calc.regs.RegCells) EXPECT_TRUE(IsFinite(cell.Re)) << c.what;
    // The limit is the same number for both, but the view's lines are measured in characters and
    // the history's in bytes.
    for (const std::string& l : probe) EXPECT_LE(Utf8Length(l), kStateLineMax) << c.what;
    for (const std::string& l : calc.EntryHistory) EXPECT_LE(l.size(), kStateLineMax) << c.what;
  }
}

TEST_F(StateFileTest, AFileUpToTheLimitIsWalkedWholeWithTheViewBounded) {
  std::string text;
  while (text.size() < kStateBytesMax - 1000) text += std::string(200, 'x') + "\n";
  // The loop adds 201 bytes at a time and stops less than 800 short of nothing more than the limit
  // allows, so these two lines still fit. They lie far beyond the kProbeMax lines of the view,
  // which shows that a full view does not end the reading.
  text += "ST 99\r\nEH last\r\n";
  std::vector<std::string> probe;
  ReadText(text, &probe);
  EXPECT_EQ(Re(0), 99);
  EXPECT_EQ(calc.EntryHistory, std::vector<std::string>{"last"});
  EXPECT_EQ(probe.size(), kProbeMax);
}

// Beyond the limit, whatever the file claims (a file of /proc says it is
// empty), nothing is read and nothing changes.
TEST_F(StateFileTest, BeyondTheLimitNothingChanges) {
  PushReal(4);
  std::vector<std::string> probe = {"old"};
  // The file is six bytes over the limit and starts with a good line. Slot 0 must stay 4, not 5,
  // so no line may be applied before the size is known to be within bounds.
  WriteBytes(dir / "big.USAV", "ST 5\r\n" + std::string(kStateBytesMax, 'x'));
  EXPECT_FALSE(ReadAllFromFile(calc, dir / "big.USAV", &scriptName, &probe));
  if (std::filesystem::exists("/proc/self/pagemap")) {
    EXPECT_FALSE(ReadAllFromFile(calc, "/proc/self/pagemap", &scriptName, &probe));
  }
  EXPECT_EQ(Re(0), 4);
  EXPECT_TRUE(probe.empty());
}

TEST_F(StateFileTest, LineEndsOfEveryKind) {
  // A lone CR, a lone LF and CR LF each end a line. The extra CR after "EH a" makes at most an
  // empty line, which adds no history entry, and the last line counts without any line end.
  ReadText("ST 1\rST 2\nST 3\r\nEH a\r\r\nEH b");
  EXPECT_EQ(Depth(), 3);
  EXPECT_EQ(Re(2), 3);
  EXPECT_EQ(calc.EntryHistory, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace varnex
