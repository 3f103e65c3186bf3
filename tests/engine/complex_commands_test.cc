/*
 * Presses the keys that move, drop or convert the imaginary part or angle of the top cell, then
 * checks the cell, message, echo, question and backup that result. Start lays down two cells, sets
 * the modes, empties the logs and plants a marker in the backup; Press runs the command;
 * ExpectCell, BackupTaken, gEchoes and host.questions then show what it did. The echo log outlives
 * a single test, so the fixture empties it. BackupTaken means something only after Start, because
 * it looks for that marker.
 */
#include "engine/complex_commands.h"

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "core/units.h"
#include "support/calc_fixture.h"

namespace varnex {
namespace {

// Eight blanks, not an empty string, are what ERlabel holds after a command that succeeded.
const std::string kBlank = "        ";
// The unit of the value itself stands at [Y], the unit of the angle mode at [N]. C2 B0 and CF 80
// are the degree sign and pi in UTF-8.
const std::string kDegToPiQ = "Convert with \xC2\xB0[Y] or with \xCF\x80[N]?";
const std::string kPiToDegQ = "Convert with \xCF\x80[Y] or with \xC2\xB0[N]?";

std::vector<std::string> gEchoes;

// Gives a cell whose Im is set while ImValid stays false. "j>r" refuses such a cell, yet "pol"
// still computes with its Im.
Cell Hidden(Ext re, Ext im) {
  Cell c = RealCell(re);
  c.Im = im;
  return c;
}

class ComplexCommandsTest : public CalcTest {
 protected:
  ComplexCommandsTest() {
    gEchoes.clear();
    calc.hooks.printEcho = [this] { gEchoes.push_back(calc.EchoText); };
  }
  // The 11 beneath tos is a witness: with depth 2 and 11 still in slot 1, the command worked on
  // the top cell alone.
  void Start(const Cell& tos, AngleMode mode = AngleMode::Deg, bool j = false) {
    calc.stack.StackClear();
    PushReal(11);
    Push(tos);
    calc.SetAngleMode(mode);
    Set("JCheckbox", j);
    calc.StackRefresh();
    // Emptied after the mode and the checkbox are set, so only the command under test is counted.
    // Queued answers go too, so a test must fill host.answers after Start.
    gEchoes.clear();
    host.questions.clear();
    host.answers.clear();
    {
      // Changes a copy and writes it back with its depth unchanged. A command that takes a backup
      // replaces the 999 with its operand, for example 5.
      CellStack b = calc.stack.BackupStack();
      b[0].Re = 999;
      calc.stack.SetBackup(b, calc.stack.BackupDepth());
    }  // shows whether a backup was taken
  }
  // An operand whose Re is 999 would read as "no backup", so no case may use one.
  bool BackupTaken() { return calc.stack.BackupStack()[0].Re != 999; }
};

// An absolute bound, applied after conversion to double. Near 53 neighbouring doubles are about
// 7E-15 apart, so an angle of that size has to match to the last bit of a double.
constexpr Ext kTol = 1E-15L;

// Im is compared only where it is meant to be valid, since a cell without a valid part may hold a
// leftover there. Validity and kind must match exactly.
void ExpectCell(const Cell& got, Ext re, Ext im, bool imValid, int32_t kind) {
  EXPECT_NEAR(static_cast<double>(got.Re), static_cast<double>(re), static_cast<double>(kTol));
  if (imValid) {
    EXPECT_NEAR(static_cast<double>(got.Im), static_cast<double>(im), static_cast<double>(kTol));
  }
  EXPECT_EQ(got.ImValid, imValid);
  EXPECT_EQ(got.Kind, kind);
  EXPECT_TRUE(got.ReValid);
}

// A plain value has to exceed 1E-20. Where the real part of a complex value is not positive, its
// Im decides: -5 + j1 passes, but -3 - j4 fails although its magnitude is 5.
TEST_F(ComplexCommandsTest, PositiveTestTable) {
  struct Case {
    const char* name;
    Cell tos;
    bool expected;
  };
  const Case cases[] = {
      {"0.5", RealCell(0.5L), true},
      {"1E-21", RealCell(1E-21L), false},
      {"1E-20 (not above)", RealCell(1E-20L), false},
      {"-7", RealCell(-7), false},
      {"0 + j1", Complex(0, 1), true},
      {"-5 + j1 (magnitude counts)", Complex(-5, 1), true},
      {"3 - j4 (only the real part)", Complex(3, -4), true},
      {"-3 - j4", Complex(-3, -4), false},
      {"0 + j1E-15 (magnitude below 1E-14)", Complex(0, 1E-15L), false},
      {"-1 with hidden Im 5", Hidden(-1, 5), false},
      {"1E3000 + j1E3000 (squares overflow)", Complex(1E3000L, 1E3000L), true},
  };
  // The answer must not depend on the angle unit, so each case runs in both modes.
  for (AngleMode mode : {AngleMode::Deg, AngleMode::Pi}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.name) + (mode == AngleMode::Pi ? " arc" : " deg"));
      Start(k.tos, mode);
      EXPECT_EQ(PositiveTest(calc), k.expected);
    }
  }
}

// In a refused row, want repeats the operand, which checks that the refusal left the cell as it
// was.
struct PartCase {
  const char* name;
  Cell tos;
  const char* caption;
  Cell want;          // Re, Im (when ImValid), ImValid and Kind are compared
  const char* error;  // nullptr: success
  bool backup;        // the command takes its backup
};

// "r>j" overwrites the old Im, so 3 + j4 becomes 0 + j3 and the 4 is lost; of these three keys it
// alone takes a backup. "j>r" on 2 at 30 degrees leaves a plain 30, without the polar kind.
TEST_F(ComplexCommandsTest, MovingBetweenPartsTable) {
  const PartCase cases[] = {
      {"r>j on 5", RealCell(5), "r>j", Complex(0, 5), nullptr, true},
      {"r>j on 3 + j4", Complex(3, 4), "r>j", Complex(0, 3), nullptr, true},
      {"j>r on 3 + j4", Complex(3, 4), "j>r", RealCell(4), nullptr, false},
      {"j>r on 2 at 30 deg", Complex(2, 30, kindDeg), "j>r", RealCell(30), nullptr, false},
      {"j>r on 7", RealCell(7), "j>r", RealCell(7), "there is no imagine part available", false},
      {"j>r on hidden Im", Hidden(7, 4), "j>r", RealCell(7), "there is no imagine part available",
       false},
      {"0>j on 3 + j4", Complex(3, 4), "0>j", RealCell(3), nullptr, false},
      {"0>j on 3 + j0", Complex(3, 0), "0>j", RealCell(3), nullptr, false},
  };
  for (const PartCase& k : cases) {
    SCOPED_TRACE(k.name);
    Start(k.tos);
    // With a script marked as running, a refusal can be seen to stop it.
    calc.SetScriptStatus(ScriptStatus::Run);
    Press(k.caption);
    ExpectCell(Slot(0), k.want.Re, k.want.Im, k.want.ImValid, k.want.Kind);
    // A dropped part must really be zeroed, not just marked invalid, or a later "pol" would
    // compute with it.
    if (!k.want.ImValid && k.error == nullptr) {
      EXPECT_EQ(Slot(0).Im, 0);
    }
    EXPECT_EQ(Depth(), 2);
    EXPECT_EQ(Re(1), 11);
    EXPECT_EQ(BackupTaken(), k.backup);
    if (k.error) {
      EXPECT_EQ(calc.ERlabel, k.error);
      EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
      EXPECT_TRUE(gEchoes.empty());
    } else {
      EXPECT_EQ(calc.ERlabel, kBlank);
      EXPECT_EQ(gEchoes, std::vector<std::string>{k.caption});
    }
  }
}

// Having nothing to erase is only a note: the script runs on and no backup is taken. RESTORE STACK
// therefore undoes the press of "2", leaving 1 alone on the stack.
TEST_F(ComplexCommandsTest, EraseWithoutImaginaryOnlyNotesAndRestoreGoesBackFurther) {
  Press("1");
  Press("2");
  calc.SetScriptStatus(ScriptStatus::Run);
  Press("0>j");
  EXPECT_EQ(calc.ERlabel, "there is no valid j-value on TOS to be erased");
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Run);  // no script stop
  EXPECT_EQ(Depth(), 2);
  Press("RESTORE STACK");  // the state before "2"
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(Re(0), 1);

  Push(Complex(3, 4));
  Press("1");
  Press("+OVER");  // 3 + j4 copied, backup holds 3 + j4, 1
  Press("0>j");
  EXPECT_EQ(Re(0), 3);
  EXPECT_FALSE(Slot(0).ImValid);
  Press("RESTORE STACK");  // before "+OVER", not before "0>j"
  EXPECT_EQ(Re(0), 1);
  EXPECT_EQ(Slot(1).Im, 4);
}

// The angle comes in the unit chosen last, and "h" does not change that unit: 3 + j4 gives 5 at
// about 53.13 degrees or 0.927 rad.
TEST_F(ComplexCommandsTest, PolarInEveryAngleMode) {
  const Ext deg = std::atan2(4.0L, 3.0L) / DegToRad;
  const Ext arc = std::atan2(4.0L, 3.0L);
  struct Case {
    const char* name;
    AngleMode first, then;
    Ext angle;
    int32_t kind;
  };
  const Case cases[] = {
      {"degree mode", AngleMode::Deg, AngleMode::Deg, deg, kindDeg},
      {"arc mode", AngleMode::Pi, AngleMode::Pi, arc, kindPi},
      {"h after degrees", AngleMode::Deg, AngleMode::Hyper, deg, kindDeg},
      {"h after arc", AngleMode::Pi, AngleMode::Hyper, arc, kindPi},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Start(Complex(3, 4), k.first);
    calc.SetAngleMode(k.then);
    Press("pol");
    ExpectCell(Slot(0), 5, k.angle, true, k.kind);
    EXPECT_TRUE(BackupTaken());
    EXPECT_EQ(gEchoes, std::vector<std::string>{"pol"});
  }
  // The expected angles are computed with DegToRad, so they are held against literal values here;
  // otherwise a wrong factor could agree with itself.
  EXPECT_NEAR(static_cast<double>(deg), 53.13010235415598, 1e-12);
  EXPECT_NEAR(static_cast<double>(arc), 0.9272952180016122, 1e-15);
}

TEST_F(ComplexCommandsTest, PolarSpecialOperands) {
  Start(Hidden(5, 5));  // the stored Im takes part even when hidden
  Press("pol");
  ExpectCell(Slot(0), std::sqrt(50.0L), 45, true, kindDeg);

  Start(RealCell(-4));
  Press("pol");
  EXPECT_EQ(Slot(0).Re, 4);
  // 180 and -180 degrees are the same direction, so either sign will do.
  EXPECT_EQ(std::fabs(Slot(0).Im), 180);

  // A zero vector has no direction. The command refuses it after taking the backup, and the cell
  // keeps its rectangular kind.
  Start(Complex(0, 0));
  calc.SetScriptStatus(ScriptStatus::Run);
  Press("pol");
  EXPECT_EQ(calc.ERlabel, "EXP ovr");
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
  EXPECT_TRUE(BackupTaken());
  EXPECT_EQ(calc.stack.BackupStack()[0].Kind, kindKart);  // the backup equals the stack
  EXPECT_EQ(Slot(0).Kind, kindKart);
  EXPECT_TRUE(gEchoes.empty());
}

// Yes converts with the unit of the value and gives 3 + j4. No reads the same number in the unit
// of the mode: 53.13 taken as radians gives a real part of about -4.81.
TEST_F(ComplexCommandsTest, RectConvertsAndAsksOnlyWhenUnitsDisagree) {
  const Ext deg = std::atan2(4.0L, 3.0L) / DegToRad;
  const Ext arc = std::atan2(4.0L, 3.0L);
  struct Case {
    const char* name;
    Cell tos;
    AngleMode mode;
    std::deque<Answer> answers;
    std::string question;  // empty: none asked
    Ext re, im;            // the result when converted
  };
  const Case cases[] = {
      {"deg value, degree mode", Complex(5, deg, kindDeg), AngleMode::Deg, {}, "", 3, 4},
      {"arc value, arc mode", Complex(5, arc, kindPi), AngleMode::Pi, {}, "", 3, 4},
      {"deg value, arc mode, Yes",
       Complex(5, deg, kindDeg),
       AngleMode::Pi,
       {Answer::Yes},
       kDegToPiQ,
       3,
       4},
      {"deg value, arc mode, No",
       Complex(5, deg, kindDeg),
       AngleMode::Pi,
       {Answer::No},
       kDegToPiQ,
       5 * std::cos(deg),
       5 * std::sin(deg)},
      {"arc value, degree mode, Yes",
       Complex(5, arc, kindPi),
       AngleMode::Deg,
       {Answer::Yes},
       kPiToDegQ,
       3,
       4},
      {"arc value, degree mode, No",
       Complex(5, arc, kindPi),
       AngleMode::Deg,
       {Answer::No},
       kPiToDegQ,
       5 * std::cos(arc * DegToRad),
       5 * std::sin(arc * DegToRad)},
      {"deg value, h after arc, Yes",
       Complex(5, deg, kindDeg),
       AngleMode::Hyper,
       {Answer::Yes},
       kDegToPiQ,
       3,
       4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // "h" has no unit of its own, so arc mode is chosen first; a value in degrees then still
    // disagrees and the question comes.
    Start(k.tos, k.mode == AngleMode::Hyper ? AngleMode::Pi : k.mode);
    calc.SetAngleMode(k.mode);
    host.answers = k.answers;
    Press("rect");
    if (k.question.empty()) {
      EXPECT_TRUE(host.questions.empty());
    } else {
      EXPECT_EQ(host.questions, std::vector<std::string>{k.question});
    }
    ExpectCell(Slot(0), k.re, k.im, true, kindKart);
    EXPECT_TRUE(BackupTaken());
    EXPECT_EQ(gEchoes, std::vector<std::string>{"rect"});
  }
}

// The mode is always the opposite of the value's unit, which forces the question. The backup is
// taken even when the answer is Cancel.
TEST_F(ComplexCommandsTest, RectCancelLeavesEverythingButTheBackup) {
  for (int32_t kind : {kindDeg, kindPi}) {
    SCOPED_TRACE(kind);
    Start(Complex(5, 1, kind), kind == kindDeg ? AngleMode::Pi : AngleMode::Deg);
    calc.SetError("earlier");
    host.answers = {Answer::Cancel};
    Press("rect");
    EXPECT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(Slot(0).Re, 5);
    EXPECT_EQ(Slot(0).Im, 1);
    EXPECT_EQ(Slot(0).Kind, kind);
    EXPECT_TRUE(BackupTaken());
    EXPECT_EQ(calc.ERlabel, "earlier");  // no message, no refresh
    EXPECT_TRUE(gEchoes.empty());
  }
}

// A conversion needs a polar kind, a valid angle and a length above 0. The refusal comes before
// the backup, so an earlier state can still be restored.
TEST_F(ComplexCommandsTest, RectRefusesWhatIsNotAPolarValue) {
  Cell hiddenAngle = Complex(5, 30, kindDeg);
  hiddenAngle.ImValid = false;
  struct Case {
    const char* name;
    Cell tos;
  };
  const Case cases[] = {
      {"3 + j4", Complex(3, 4)},
      {"plain 5", RealCell(5)},
      {"zero vector", Complex(0, 30, kindDeg)},
      {"negative vector", Complex(-2, 1, kindPi)},
      {"polar Kind without valid angle", hiddenAngle},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Start(k.tos);
    Press("rect");
    EXPECT_EQ(calc.ERlabel, "this is not a polar value to convert");
    EXPECT_FALSE(BackupTaken());
    EXPECT_EQ(Slot(0).Re, k.tos.Re);
    EXPECT_EQ(Slot(0).Kind, k.tos.Kind);
  }
}

// Angles are reduced to one turn: 270 degrees become -90, thus -pi/2, and 4 rad become 4 - 2 pi,
// about -130.8 degrees. The keys with j turn a plain angle into a vector of length 1. In j mode a
// real 90 counts as 90 + j0, so its angle is 0.
TEST_F(ComplexCommandsTest, AngleConversionsTable) {
  struct Case {
    const char* name;
    Cell tos;
    bool j;
    const char* caption;
    Cell want;
  };
  const Ext pi = kPi;
  const Case table[] = {
      {"180 deg>pi", RealCell(180), false, "\xC2\xB0>\xCF\x80", RealCell(pi)},
      {"270 deg>pi", RealCell(270), false, "\xC2\xB0>\xCF\x80", RealCell(-pi / 2)},
      {"-90 deg>pi", RealCell(-90), false, "\xC2\xB0>\xCF\x80", RealCell(-pi / 2)},
      {"2 at 45 deg, deg>pi", Complex(2, 45, kindDeg), false, "\xC2\xB0>\xCF\x80",
       Complex(2, pi / 4, kindPi)},
      {"3 + j4, deg>pi (relabelled)", Complex(3, 4), false, "\xC2\xB0>\xCF\x80",
       Complex(3, 4 * DegToRad, kindPi)},
      {"real 90 in j mode, deg>pi", RealCell(90), true, "\xC2\xB0>\xCF\x80",
       Complex(90, 0, kindPi)},
      {"4 pi>deg", RealCell(4), false, "\xCF\x80>\xC2\xB0", RealCell((4 - 2 * pi) / DegToRad)},
      {"2 at pi/4, pi>deg", Complex(2, pi / 4, kindPi), false, "\xCF\x80>\xC2\xB0",
       Complex(2, 45, kindDeg)},
      {"90 deg>jpi", RealCell(90), false, "\xC2\xB0>j\xCF\x80", Complex(1, pi / 2, kindPi)},
      {"2 at 45 deg, deg>jpi", Complex(2, 45, kindDeg), false, "\xC2\xB0>j\xCF\x80",
       Complex(2, pi / 4, kindPi)},
      {"3 + j4, deg>jpi keeps the vector", Complex(3, 4), false, "\xC2\xB0>j\xCF\x80",
       Complex(3, 4 * DegToRad, kindPi)},
      {"450 deg>jpi", RealCell(450), false, "\xC2\xB0>j\xCF\x80", Complex(1, pi / 2, kindPi)},
      {"real 90 in j mode, deg>jpi", RealCell(90), true, "\xC2\xB0>j\xCF\x80",
       Complex(1, 0, kindPi)},
      {"pi/2 pi>jdeg", RealCell(pi / 2), false, "\xCF\x80>j\xC2\xB0", Complex(1, 90, kindDeg)},
      {"-7 pi>jdeg", RealCell(-7), false, "\xCF\x80>j\xC2\xB0",
       Complex(1, (2 * pi - 7) / DegToRad, kindDeg)},
      {"2 at pi/4, pi>jdeg", Complex(2, pi / 4, kindPi), false, "\xCF\x80>j\xC2\xB0",
       Complex(2, 45, kindDeg)},
  };
  for (const Case& k : table) {
    SCOPED_TRACE(k.name);
    Start(k.tos, AngleMode::Deg, k.j);
    Press(k.caption);
    // The tolerance grows with the expected angle or value: for 90 it is 1E-15 x 91.
    const double scale = std::fabs(static_cast<double>(k.want.ImValid ? k.want.Im : k.want.Re));
    EXPECT_NEAR(static_cast<double>(Slot(0).Re), static_cast<double>(k.want.Re),
                1e-15 * (1 + scale));
    if (k.want.ImValid) {
      EXPECT_NEAR(static_cast<double>(Slot(0).Im), static_cast<double>(k.want.Im),
                  1e-15 * (1 + scale));
    }
    EXPECT_EQ(Slot(0).ImValid, k.want.ImValid);
    EXPECT_EQ(Slot(0).Kind, k.want.Kind);
    EXPECT_TRUE(BackupTaken());
    EXPECT_EQ(Depth(), 2);
    EXPECT_EQ(calc.ERlabel, kBlank);
    // "°>π" alone does not echo.
    const bool echoes = std::string(k.caption) != "\xC2\xB0>\xCF\x80";
    EXPECT_EQ(gEchoes, echoes ? std::vector<std::string>{k.caption} : std::vector<std::string>{});
  }
}

TEST_F(ComplexCommandsTest, AngleConversionsStayInRange) {
  // Reductions come out in -pi..pi and -180..180 whatever the input.
  for (Ext deg : {Ext(180), Ext(-180), Ext(359.9L), Ext(1E6L), Ext(-1E6L)}) {
    SCOPED_TRACE(static_cast<double>(deg));
    Start(RealCell(deg));
    Press("\xC2\xB0>\xCF\x80");
    EXPECT_LE(std::fabs(Re(0)), kPi);
    // Works on the result of the first key, so the pair makes a round trip.
    Press("\xCF\x80>\xC2\xB0");
    EXPECT_LE(std::fabs(Re(0)), 180);
    // Only whole turns may be lost: 359.9 comes back as -0.1, and the difference of -360 leaves a
    // remainder of 0.
    EXPECT_NEAR(static_cast<double>(std::remainder(Re(0) - deg, 360.0L)), 0, 1e-9);
  }
}

// AngleFactor is the number of radians in one unit, DegToRad or 1. Both units are tried before
// "h", to show that it keeps either one.
TEST_F(ComplexCommandsTest, AngleModeSwitchAndHyperbolicVisibility) {
  EXPECT_EQ(calc.AngleFactor, DegToRad);
  Set("HyperRadiobutton", true);
  EXPECT_EQ(calc.AngleFactor, DegToRad);  // "h" keeps the unit chosen last
  EXPECT_TRUE(calc.Hyper());
  for (const char* name : {"TOARCbutton", "TODEGbutton", "TOJARCbutton", "TOJDEGbutton"}) {
    SCOPED_TRACE(name);
    Control* b = calc.controls.Find(name);
    // Stops the test here, as the pointer is used right below.
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->visible());
    // Hidden buttons are found by their caption all the same.
    EXPECT_EQ(calc.FindCommand(b->text()), calc.commands.ByComponent(name));
  }
  Set("PIradiobutton", true);
  EXPECT_EQ(calc.AngleFactor, 1);
  EXPECT_TRUE(calc.controls.Find("TOARCbutton")->visible());
  Set("HyperRadiobutton", true);
  EXPECT_EQ(calc.AngleFactor, 1);
  Set("DEGradiobutton", true);
  EXPECT_EQ(calc.AngleFactor, DegToRad);
}

}  // namespace
}  // namespace varnex
