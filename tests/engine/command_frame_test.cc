// The command frame over every stack command: where each refusal comes
// (before or after the recording check, after the backup), whether a success
// takes the backup, and the result.
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/units.h"
#include "support/calc_fixture.h"
#include "support/fn_recorder.h"

namespace varnex {

namespace {

// Where a refusal comes; None: the case has no refusal.
enum At { None, BeforeRecord, AfterRecord, AfterBackup };
// Prepare turns these into calculator modes: Hyp selects the hyperbolic captions, and J switches
// on the j checkbox with the angle mode at Deg.
enum Mode { Deg, Hyp, J };

// A real as CellInit makes it, with only Re set.
Cell R(Ext v) {
  Cell c = CellInit();
  c.Re = v;
  return c;
}
// A cell with a shown imaginary part. With kindDeg the two numbers are length and angle, so C(2,
// 30, kindDeg) is the vector 2/30deg.
Cell C(Ext re, Ext im, int32_t kind = kindKart) {
  Cell c = R(re);
  c.Im = im;
  c.ImValid = true;
  c.Kind = kind;
  return c;
}

// One command on one stack, with the place where it must refuse or the TOS it must give. Cells are
// in push order, the reverse of the tables that list TOS first: {R(10), R(4)} with - gives 6. The
// fields result and backs are read for accepted rows only.
struct FrameCase {
  const char* caption;
  Mode mode;
  std::vector<Cell> cells;  // pushed in this order: the last is TOS
  At refusedAt;             // None: accepted, giving TOS = result
  Ext result = 0;
  bool backs = true;              // a success takes the backup
  std::vector<Cell> icells = {};  // the I-stack, pushed in this order
};

// Needed as an operand that is no number. It never equals itself, so stacks holding it are
// compared with Same.
const Ext kNaN = std::nan("");

// Built on first use: the unit constants are set when the program starts.
const std::vector<FrameCase>& Cases() {
  // Each caption must be one that is shown in the row's mode, or the lookup finds nothing: asinh
  // goes with Hyp, asin with Deg. Refused rows normally stop after the third or fourth field; the
  // I-stack rows that spell out 0 and true do so only to reach icells. Rows with backs set to
  // false succeed without taking a backup, as j>r does when it turns 3+j4 into 4.
  static const std::vector<FrameCase> cases = {
      // arithmetic: tested before the backup, which only a result takes
      {"+", Deg, {R(3), R(4)}, None, 7},
      {"+", Deg, {C(2, 30, kindDeg), R(1)}, AfterRecord},
      {"-", Deg, {R(10), R(4)}, None, 6},
      {"-", Deg, {R(1), C(2, 30, kindDeg)}, AfterRecord},
      {"*", Deg, {R(3), R(4)}, None, 12},
      {"*", Deg, {R(-5), C(2, 30, kindDeg)}, AfterRecord},
      {"/", Deg, {R(8), R(2)}, None, 4},
      {"/", Deg, {R(1), R(0)}, AfterRecord},
      {"*/", Deg, {R(10), R(355), R(113)}, None, 3550.0L / 113},
      {"*/", Deg, {R(10), R(355), R(0)}, AfterRecord},
      {"//", Deg, {R(10), R(15)}, None, 6},
      {"//", Deg, {R(10), R(-10)}, AfterRecord},
      {"/?", Deg, {R(6), R(10)}, None, -15},
      {"/?", Deg, {R(5), R(5)}, AfterRecord},
      {"1/x", Deg, {R(4)}, None, 0.25},
      {"1/x", Deg, {R(1E-3001L)}, AfterRecord},
      {"-x", Deg, {R(5)}, None, -5},
      {"-x", Deg, {C(2, 30, kindDeg)}, AfterRecord},
      {"y^x", Deg, {R(2), R(10)}, None, 1024},
      {"y^x", Deg, {R(-8), R(0.5)}, AfterRecord},
      {"y^x", J, {R(2), R(10)}, AfterRecord},
      // bits: refused before the backup, which only a result takes
      {"and", Deg, {R(12), R(10)}, None, 8},
      {"and", Deg, {R(1.5L), R(1)}, AfterRecord},
      {"and", J, {R(12), R(10)}, AfterRecord},
      {"or", Deg, {R(12), R(3)}, None, 15},
      {"xor", Deg, {R(12), R(10)}, None, 6},
      {"not", Deg, {R(0)}, None, -1},
      {"not", Deg, {C(3, 4)}, AfterRecord},
      {"<<", Deg, {R(1), R(3)}, None, 8},
      {">>", Deg, {R(8), R(3)}, None, 1},
      {">>", Deg, {R(8), R(-1)}, AfterRecord},
      // stack commands
      {"DUP", Deg, {R(5)}, None, 5},
      {"DROP", Deg, {R(1), R(2)}, None, 1},
      {"SWAP", Deg, {R(1), R(2)}, None, 1},
      {"OVER", Deg, {R(1), R(2)}, None, 1},
      {"OOVER", Deg, {R(1), R(2), R(3)}, None, 1},
      {"ROT", Deg, {R(1), R(2), R(3), R(4)}, None, 1},
      {"ROT3", Deg, {R(1), R(2), R(3)}, None, 1},
      {"+OVER", Deg, {R(10), R(20), R(30), R(2)}, None, 20},
      {"+OVER", Deg, {R(10), R(0)}, AfterRecord},
      {">0", Deg, {R(0.5)}, None, 1},
      {"-DUP", Deg, {R(3)}, None, 3},
      {"\xC3\x98", Deg, {R(5)}, None, 0, false},
      // constants
      {"1", Deg, {}, None, 1},
      {"-1", Deg, {}, None, -1},
      {"1M", Deg, {}, None, 1000000},
      {"0", Deg, {R(5)}, None, 0},
      {"2", Deg, {}, None, 2},
      {"1k", Deg, {}, None, 1000},
      {"2\xCF\x80", Deg, {}, None, 2 * kPi},
      {"\xC2\xB5\xE2\x82\x92", Deg, {}, None, 1.2566370614359172954E-6L},
      {"eV", Deg, {}, None, 1.602176620898E-19L},
      {"\xC2\xB0"
       "C",
       Deg,
       {},
       None,
       273.15L},
      {"H", Deg, {}, None, 79.5775L},
      {"lbf", Deg, {}, None, 4.44822L},
      {"n", Deg, {}, None, 6.02214085774E23L},
      {"in", Deg, {}, None, 0.0254L},
      {"PS", Deg, {}, None, 735.49875L},
      {"g", Deg, {}, None, 9.80665L},
      {"\xCF\x80", Deg, {}, None, kPi},
      {"cal", Deg, {}, None, kCal},
      {"cal", J, {}, BeforeRecord},
      // complex and angle commands
      {"r>j", Deg, {R(5)}, None, 0},
      {"j>r", Deg, {C(3, 4)}, None, 4, false},
      {"j>r", Deg, {R(7)}, AfterRecord},
      {"0>j", Deg, {C(3, 4)}, None, 3, false},
      {"pol", Deg, {C(3, 4)}, None, 5},
      {"pol", Deg, {C(0, 0)}, AfterBackup},
      {"rect", Deg, {C(2, 0, kindDeg)}, None, 2},
      {"rect", Deg, {C(3, 4)}, AfterRecord},
      {"\xC2\xB0>\xCF\x80", Deg, {R(90)}, None, kPi / 2},
      {"\xCF\x80>\xC2\xB0", Deg, {R(kPi / 2)}, None, 90},
      {"\xC2\xB0>j\xCF\x80", Deg, {R(90)}, None, 1},
      {"\xCF\x80>j\xC2\xB0", Deg, {R(kPi / 2)}, None, 1},
      // functions
      {"\xE2\x88\x9A", Deg, {R(4)}, None, 2},
      {"\xE2\x88\x9A", Deg, {R(-4)}, AfterBackup},
      {"sin", Deg, {R(30)}, None, 0.5},
      {"sin", Deg, {C(1, 1)}, BeforeRecord},
      {"cos", Deg, {R(60)}, None, 0.5},
      {"cos", Deg, {C(1, 1)}, BeforeRecord},
      {"tan", Deg, {R(45)}, None, 1},
      {"tan", Deg, {R(90)}, AfterBackup},
      {"tan", Deg, {C(1, 1)}, BeforeRecord},
      {"asin", Deg, {R(1)}, None, 90},
      {"asin", Deg, {C(1, 1)}, BeforeRecord},
      {"asinh", Hyp, {R(11)}, AfterRecord},
      {"acos", Deg, {R(0)}, None, 90},
      {"acos", Deg, {C(1, 1)}, BeforeRecord},
      {"acosh", Hyp, {R(0.5)}, AfterBackup},
      {"atan", Deg, {R(1)}, None, 45},
      {"atanh", Hyp, {R(1)}, AfterBackup},
      {"sinh", Hyp, {R(0)}, None, 0},
      {"coth", Hyp, {R(0.005)}, BeforeRecord},
      {"coth", Hyp, {C(1, 1)}, BeforeRecord},
      {"coth", Hyp, {R(1)}, None, 1 / std::tanh(1.0L)},
      {"acoth", Hyp, {R(0.5)}, AfterBackup},
      {"acoth", Hyp, {C(3, 0)}, AfterRecord},
      {"acoth", Hyp, {R(3)}, None, std::atanh(1.0L / 3)},
      {"ln", Deg, {R(1)}, None, 0},
      {"ln", Deg, {R(0)}, AfterBackup},
      {"ln", J, {R(1)}, AfterRecord},
      {"log", Deg, {R(1000)}, None, 3},
      {"log", Deg, {C(1, 1)}, AfterRecord},
      {"e^x", Deg, {R(0)}, None, 1},
      {"e^x", Deg, {R(2001)}, AfterBackup},
      {"gol", Deg, {R(3)}, None, 1000},
      {"erf", Deg, {R(0)}, None, 0},
      {"erf", J, {R(0)}, AfterBackup},
      {"fr", Deg, {R(-2.75)}, None, -0.75},
      {"fr", Deg, {C(1, 1)}, AfterBackup},
      {"rd", Deg, {R(2.5)}, None, 3},
      {"rd", J, {R(2.5)}, AfterBackup},
      {"c/", Deg, {R(299792458)}, None, 1},
      {"c/", Deg, {R(0)}, AfterRecord},
      {"c/", J, {R(2)}, AfterRecord},
      {"f", Deg, {R(1), R(0)}, None, 0.398942280401432677940L},
      {"f", Deg, {R(0.003), R(0)}, AfterBackup},
      {"f", Deg, {R(1), C(0, 1)}, AfterRecord},
      {"1+", Deg, {R(2.4)}, None, 3},
      {"1-", Deg, {C(5, 3)}, None, 4},
      {"1+", Deg, {R(kNaN)}, AfterBackup},
      {"\xCF\x89L", Deg, {R(50), R(0.1)}, None, 2 * kPi * 5},
      {"\xCF\x89L", Deg, {R(50), C(2, 30, kindDeg)}, AfterBackup},
      {"1/\xCF\x89"
       "C",
       Deg,
       {R(50), R(1E-6L)},
       None,
       1 / (2 * kPi * 50 * 1E-6L)},
      {"1/\xCF\x89"
       "C",
       Deg,
       {R(0), R(1E-6L)},
       AfterBackup},
      // I-stack fetches: a missing cell is refused before the backup
      {"I", Deg, {R(1)}, None, 7, true, {R(5), R(7)}},
      {"I", Deg, {R(1)}, AfterRecord},
      {"II", Deg, {}, None, 7, true, {R(7)}},
      {"II", Deg, {}, AfterRecord},
      {"I'", Deg, {}, None, 5, true, {R(5), R(7)}},
      {"I'", Deg, {}, AfterRecord, 0, true, {R(7)}},
      {"J", Deg, {}, None, 3, true, {R(3), R(5), R(7)}},
      {"J", Deg, {}, AfterRecord, 0, true, {R(5), R(7)}},
  };
  return cases;
}

// Treats two NaNs as equal, so that an untouched slot holding NaN counts as unchanged.
bool Same(Ext a, Ext b) { return a == b || (std::isnan(a) && std::isnan(b)); }

constexpr int32_t kMarker = -77;  // a backup depth no command leaves behind

class CommandFrame : public CalcTest {
 protected:
  // Sets the modes and fills both stacks for one row. It does not clear the data stack, so callers
  // run StackClear first; otherwise cells of the previous row would lie under the new ones and the
  // stack would grow from row to row.
  void Prepare(const FrameCase& k) {
    calc.SetAngleMode(k.mode == Hyp ? AngleMode::Hyper : AngleMode::Deg);
    calc.SetJCheckbox(k.mode == J);
    for (const Cell& cell : k.cells) Push(cell);
    // Empties the I-stack, since the cells of an earlier row would otherwise satisfy the rows that
    // expect a missing cell.
    calc.stack.SetIDepth(0);
    for (const Cell& cell : k.icells) calc.stack.IPush(cell);
    // Puts the present backup cells back and changes only the depth to the marker. It comes after
    // the pushes, so that filling the stacks cannot overwrite the marker.
    calc.stack.SetBackup(calc.stack.BackupStack(), kMarker);
    calc.StackRefresh();
  }
};

// Presses every row's command with a recorder that counts and lets it run on. Together the count
// and the backup depth place a refusal: 0 and the marker mean before recording, 1 and the marker
// after recording, 1 and a new depth after the backup.
TEST_F(CommandFrame, EveryRowRefusesRecordsAndBacksUpInItsOrder) {
  for (const FrameCase& k : Cases()) {
    SCOPED_TRACE(std::string(k.caption) + (k.refusedAt == None ? " accepted" : " refused"));
    calc.stack.StackClear();
    Prepare(k);
    // A copy, not a reference, because it must still show the old cells after the command has run.
    const CellStack before = calc.stack.DataStack;
    const int32_t depth = Depth();
    int recorded = 0;
    FnRecorder recorder(calc, [&recorded](Sender) {
      ++recorded;
      return true;  // recorded, and the command runs on (in vito)
    });
    Press(k.caption);
    // A backup stores the stack's real depth, which cannot be -77, so a changed depth means that
    // the command took one.
    const bool backedUp = calc.stack.BackupDepth() != kMarker;
    if (k.refusedAt == None) {
      EXPECT_EQ(recorded, 1);
      EXPECT_EQ(backedUp, k.backs);
      // The allowance is absolute near 0 and relative for large values: 1E-12 for a result of 0,
      // about 1E-6 for 1000000.
      EXPECT_NEAR(Re(0), k.result, 1E-12L * (1 + std::fabs(k.result)));
      continue;
    }
    // A refusal after recording, or after the backup, has already been counted once; only
    // BeforeRecord expects 0.
    EXPECT_EQ(recorded, k.refusedAt == BeforeRecord ? 0 : 1);
    EXPECT_EQ(backedUp, k.refusedAt == AfterBackup);
    // An empty error line is made of blanks, so testing for an empty string would not notice a
    // missing message.
    EXPECT_NE(calc.ERlabel.find_first_not_of(' '), std::string::npos) << "no message";
    EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
    EXPECT_EQ(Depth(), depth);
    // Goes through all slots, not just those within the depth, so a stray write below the used
    // part is noticed too.
    for (int s = 0; s < kStackSize; ++s) EXPECT_TRUE(Same(Re(s), before[s].Re)) << "slot " << s;
  }
}

// With a callback that returns false the command is noted but must not run. Then neither the
// backup nor a slot may change, also in rows that would be accepted or refused later on.
TEST_F(CommandFrame, WhileOnlyRecordingNoRowTouchesTheStack) {
  for (const FrameCase& k : Cases()) {
    // These rows refuse before the recorder is asked, so they say nothing about recording.
    if (k.refusedAt == BeforeRecord) continue;
    SCOPED_TRACE(k.caption);
    calc.stack.StackClear();
    Prepare(k);
    const CellStack before = calc.stack.DataStack;
    FnRecorder compile(calc, [](Sender) { return false; });
    Press(k.caption);
    EXPECT_EQ(calc.stack.BackupDepth(), kMarker);
    for (int s = 0; s < kStackSize; ++s) EXPECT_TRUE(Same(Re(s), before[s].Re)) << "slot " << s;
  }
}

// Every row with a pure handler has a case above, so a new row states its order.
TEST_F(CommandFrame, EveryStackRowHasACase) {
  // Holds the addresses of table rows. Two captions of one row, such as a plain and a hyperbolic
  // one, count as the same entry.
  std::set<const Command*> covered;
  for (const FrameCase& k : Cases()) {
    // The mode must be set before the lookup, because FindCommand matches the caption shown in the
    // current mode. The j checkbox is left alone here.
    calc.SetAngleMode(k.mode == Hyp ? AngleMode::Hyper : AngleMode::Deg);
    covered.insert(calc.FindCommand(k.caption));
  }
  // Only rows with fn or shuffle need a case; the others are passed over. A failure names the
  // component that still lacks one.
  for (const Command& row : calc.commands.Rows())
    if (row.fn || row.shuffle) {
      EXPECT_TRUE(covered.count(&row)) << row.component;
    }
}

// An extended value whose integer bit is clear under a nonzero exponent
// (an unnormal): the x87 unit refuses it as an operand, so it is no number.
Ext Unnormal() {
  // Built byte by byte, as ordinary arithmetic does not produce such a value. This relies on the
  // 80-bit x87 layout in little-endian order: eight mantissa bytes, then two bytes of sign and
  // exponent.
  Ext v = 0;
  // Bit 62 is set and bit 63, the integer bit, is clear. A normal 1.0 has bit 63 set under the
  // same exponent.
  const uint64_t mantissa = uint64_t{1} << 62;
  // The exponent bias, so the scale is 2^0, with the sign bit clear.
  const uint16_t exponent = 0x3FFF;
  std::memcpy(&v, &mantissa, sizeof mantissa);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &exponent, sizeof exponent);
  return v;
}

// The non-finite rule holds for every row, also for those without a backup.
TEST_F(CommandFrame, ANonFiniteResultIsNeverStored) {
  // Finite by itself, but its square, 1E8000, exceeds the extended range and becomes infinite.
  const Ext huge = 1E4000L;
  // The bad number comes about in different ways: computed by *, present in an operand, moved from
  // Im to Re by j>r, or merely copied or swapped. All must end in the same message.
  const struct {
    const char* caption;
    std::vector<Cell> cells;
  } cases[] = {
      {"*", {R(huge), R(huge)}}, {"+", {R(kNaN), R(1)}},    {"j>r", {C(1, kNaN)}},
      {"DUP", {R(kNaN)}},        {"SWAP", {R(kNaN), R(1)}}, {"DUP", {R(Unnormal())}},
      {"-x", {R(Unnormal())}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.caption);
    calc.stack.StackClear();
    for (const Cell& cell : k.cells) Push(cell);
    const int32_t depth = Depth();
    const Ext top = Re(0);
    Press(k.caption);
    EXPECT_EQ(calc.ERlabel, "result out of range");
    // A stored result would show here: DUP would raise the depth, and * or + would lower it.
    EXPECT_EQ(Depth(), depth);
    EXPECT_TRUE(Same(Re(0), top));
  }
}

}  // namespace

}  // namespace varnex
