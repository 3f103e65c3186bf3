/*
 * Tests the calculator's results against computed truths and against fixed tables. The first two
 * tests build a catalogue, pass its functions to Run with a count of 300 and expect no wrong
 * result, printing the collected examples when there is one. The other two drive the fixture's
 * calculator row by row: one compares the text of the top of the stack, the other the error
 * messages. Each row sets its angle mode before anything is entered, since the same text or key
 * gives another result in another mode.
 */
#include <gtest/gtest.h>

#include <string>

#include "accuracy/catalogue.h"
#include "accuracy/complex_catalogue.h"
#include "core/numtext.h"
#include "eval/evaluator.h"
#include "support/calc_fixture.h"

namespace varnex {
namespace {

// A fast slice of the accuracy run: every function, its edge cases and a few
// hundred random arguments.
TEST(Accuracy, EveryFunctionShowsRightDigitsOnASlice) {
  accuracy::Catalogue catalogue;
  for (const accuracy::Function& f : catalogue.functions()) {
    const accuracy::Tally t = accuracy::Run(f, 300);
    // Without this check a function whose truth is never defined would pass with nothing compared.
    EXPECT_GT(t.tried, 0) << f.name;
    std::string examples;
    for (const std::string& e : t.examples) examples += "\n  " + e;
    EXPECT_EQ(t.wrong, 0) << examples;
  }
}

// The same for every complex and polar operation: the stack line and both
// parts against the truth.
TEST(Accuracy, EveryComplexOperationShowsRightLinesOnASlice) {
  accuracy::ComplexCatalogue catalogue;
  for (const accuracy::ComplexFunction& f : catalogue.functions()) {
    const accuracy::ComplexTally t = accuracy::Run(catalogue, f, 300);
    // As above, a run that compared nothing must not count as a pass.
    EXPECT_GT(t.tried, 0) << f.name;
    std::string examples;
    for (const std::string& e : t.examples) examples += "\n  " + e;
    EXPECT_EQ(t.wrongLines, 0) << examples;
    EXPECT_EQ(t.wrongParts, 0) << examples;
  }
}

// What a new user saw, each row through the keypad or the entry line.
class Shown : public CalcTest {
 protected:
  std::string Tos() { return FloatText(Re(0), fmtG, 14, 4, NumLocale{}); }
};

TEST_F(Shown, ValuesOnceWrongAreRight) {
  struct Row {
    const char* name;
    AngleMode mode;
    const char* typed;    // entered into the entry line
    const char* command;  // then this key, or nothing
    const char* shown;    // TOS in G format with 14 digits, or the error line
  };
  const AngleMode deg = AngleMode::Deg, arc = AngleMode::Pi, h = AngleMode::Hyper;
  // Near the bottom of the range few digits are left: extended values there lie about 3.6E-4951
  // apart, so 1E-4940 is stored, and shown, as 9.9999999999605E-4941. 1E-4952 is less than half
  // such a step and becomes 0.
  const Row rows[] = {
      {"90 cos", deg, "90", "cos", "0"},
      {"COS(90)", deg, "COS(90)", nullptr, "0"},
      {"SIN(180)", deg, "SIN(180)", nullptr, "0"},
      {"-270 sin", deg, "-270", "sin", "1"},
      {"1E10 sin in degrees", deg, "1E10", "sin", "-0.98480775301221"},
      {"1E22 cos in radians", arc, "1E22", "cos", "0.52321478539514"},
      {"0.9999999999 acos", deg, "0.9999999999", "acos", "0.00081028468446668"},
      {"ACOS(0.9999999999)", deg, "ACOS(0.9999999999)", nullptr, "0.00081028468446668"},
      {"1E-10 sinh", h, "1E-10", "sinh", "1E-10"},
      {"1E-10 asinh", h, "1E-10", "asinh", "1E-10"},
      {"1E-7 tanh", h, "1E-7", "tanh", "1E-7"},
      {"SINH(1E-10)", h, "SINH(1E-10)", nullptr, "1E-10"},
      {"5.5001 erf", deg, "5.5001", "erf", "0.99999999999999"},
      {"4.05 erf", deg, "4.05", "erf", "0.99999998981176"},
      {"20000 tanh", h, "20000", "tanh", "1"},
      {"20000 coth", h, "20000", "coth", "1"},
      {"20000 acoth", h, "20000", "acoth", "0.000050000000041667"},
      {"10500 sinh", h, "10500", "sinh", "6.1805907627925E4559"},
      {"1E-4940 typed", deg, "1E-4940", nullptr, "9.9999999999605E-4941"},
      {"SIGN(1E-4940)", deg, "SIGN(1E-4940)", nullptr, "1"},
      {"1E-4952 typed is 0", deg, "1E-4952", nullptr, "0"},
      {"2^3^2-512", deg, "2^3^2-512", nullptr, "0"},  // once 6.1E-16
      {"2^0.5", deg, "2^0.5", nullptr, "1.4142135623731"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The stack is emptied so that a row cannot pass on a value left by the row before it.
    calc.stack.StackClear();
    calc.SetAngleMode(r.mode);
    Enter(r.typed);
    if (r.command) Press(r.command);
    // A label that is empty or holds only spaces means no error; find_first_not_of gives npos for
    // both.
    EXPECT_EQ(calc.ERlabel.find_first_not_of(' '), std::string::npos) << calc.ERlabel;
    EXPECT_EQ(Tos(), r.shown);
  }
}

TEST_F(Shown, RefusalsStayWhereTheValueIsUndefinedOrBeyondTheRange) {
  struct Row {
    const char* name;
    AngleMode mode;
    const char* typed;
    const char* command;
    const char* error;  // the command's error line or the evaluator's message
  };
  const AngleMode deg = AngleMode::Deg, h = AngleMode::Hyper;
  // The largest extended value is about e^11356.5, and cosh is about half of e^|x|, so cosh passes
  // it near 11357.2: -11358 lies just beyond the range.
  const Row rows[] = {
      {"90 tan", deg, "90", "tan", "tan overflow cos \xC3\xB7 0"},
      {"-270 tan", deg, "-270", "tan", "tan overflow cos \xC3\xB7 0"},
      {"20000 sinh", h, "20000", "sinh", "value out of range for SINH"},
      {"-11358 cosh", h, "-11358", "cosh", "value out of range for COSH"},
      {"TAN(90)", deg, "TAN(90)", nullptr, " TAN"},
      {"SINH(20000)", h, "SINH(20000)", nullptr, " EXP"},
      {"COSH(-11358)", h, "COSH(-11358)", nullptr, " EXP"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    calc.SetAngleMode(r.mode);
    if (r.command) {
      Enter(r.typed);
      // Taken after the entry and before the key, so that the comparison below proves that a
      // refused command leaves its argument in place.
      const Ext before = Re(0);
      Press(r.command);
      EXPECT_EQ(calc.ERlabel, r.error);
      EXPECT_EQ(Re(0), before);
    } else {
      // The evaluator is called directly, with the context taken after the mode was set; only its
      // message is compared.
      EXPECT_EQ(EvalExpression(r.typed, calc.Eval()).message, r.error);
    }
  }
}

}  // namespace
}  // namespace varnex
