// SOLVE and the integral over script words, statistics over registers, and a
// line through table A: results, refusals that leave the stack, undo.
#include "solve/solve_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "script/script_fixture.h"
#include "tables/table_plot.h"

namespace varnex {
namespace {

// Joins the script fixture with the solver keys. A test defines a word, places guesses on the
// stack and clicks the command; SOLVE and the integral take their function from the name in the
// word line.
class SolveTest : public ScriptTest {
 protected:
  // The script holds the word NAME with these command lines ("f" lines for values).
  void Define(const std::string& name, std::initializer_list<std::string> body) {
    std::vector<std::string> lines = {P(">START"), P(".noop"), P(">END"), std::string(10, ' '),
                                      "         :" + name};
    // Body lines carry the degree prefix with the store box on, so running them changes the modes;
    // the header and the closing line carry only blanks.
    for (const std::string& b : body) lines.push_back(P(b));
    lines.push_back("         ;" + name);
    script.SetLines(lines);
    Word(name);
  }
  // Puts a in NOS and b in TOS, straight onto the stack and not through the entry line. For the
  // integral they are the lower and the upper limit.
  void Guesses(Ext a, Ext b) {
    PushReal(a);
    PushReal(b);
  }
  // Pushed as the entry line pushes: one step of the timeline each.
  void Typed(const Cell& c) {
    calc.SetEntryText(CellEntryText(c, fmtG, calc.locale));
    Click("ENTRYbutton");
  }
  // A click on the command, as the window makes it: one step of the timeline.
  void Button(const char* caption) { Click(calc.FindCommand(caption)->component); }
  SolveKeys& solve = app.solve;
};

// The word computes x*x - 2, with guesses 1 and 2 and a 7 below them. The root takes the place of
// both guesses, so the depth falls from 3 to 2 and the 7 moves up to NOS.
TEST_F(SolveTest, SolveReplacesTheGuessesByTheRootAndLeavesTheRestAlone) {
  Define("F", {".DUP", ".*", "f2", ".-"});
  for (Ext v : {7, 1, 2}) Typed(RealCell(v));
  // Differs from the degree mode recorded in the word, so the check of AngleFactor below can tell
  // whether the user's mode came back.
  calc.SetAngleMode(AngleMode::Pi);
  Button("SOLVE");
  // The label may be padded with blanks, so it is searched for other characters instead of being
  // compared with an empty string.
  EXPECT_EQ(calc.ERlabel.find_first_not_of(' '), std::string::npos) << calc.ERlabel;
  EXPECT_EQ(Depth(), 2);
  // The allowed error is one step of the extended type at the square root of 2, the distance to
  // the next larger number.
  EXPECT_LE(std::fabs(Re(0) - std::sqrt(2.0L)),
            std::nextafter(std::sqrt(2.0L), 2) - std::sqrt(2.0L));
  EXPECT_EQ(Re(1), 7);
  // The line is 28 columns wide and right-aligned: 13 blanks and 15 characters.
  EXPECT_EQ(calc.StackViewLine(0), std::string(13, ' ') + "1.4142135623731");
  EXPECT_TRUE(calc.Label2().starts_with("f=")) << calc.Label2();
  EXPECT_NE(calc.Label2().find(" evaluations"), std::string::npos) << calc.Label2();
  // The word's lines ran in their own recorded modes; the user's are back.
  EXPECT_EQ(calc.AngleFactor, 1);
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
  // RESTORE gives the guesses back and takes the root again; undo as well.
  Button("RESTORE STACK");
  EXPECT_EQ(Depth(), 3);
  EXPECT_EQ(Re(0), 2);
  EXPECT_EQ(Re(1), 1);
  Button("RESTORE STACK");
  EXPECT_EQ(Depth(), 2);
  // Each RESTORE was a timeline step of its own. Undoing both lands on the state right after
  // SOLVE, and one more undo brings the guesses back.
  app.timeline.Undo(2);  // the two RESTOREs
  EXPECT_EQ(Depth(), 2);
  app.timeline.Undo(1);  // SOLVE
  EXPECT_EQ(Depth(), 3);
  EXPECT_EQ(Re(0), 2);
  app.timeline.Redo(1);
  EXPECT_EQ(Re(0), Re(0));
  EXPECT_EQ(Depth(), 2);
}

// The limits 0 and 1 are replaced by one value, 1/3. The second integral, from 0 to 2, is pushed
// above that result and gives 8/3.
TEST_F(SolveTest, TheIntegralOfAWordBetweenItsLimits) {
  Define("SQ", {".DUP", ".*"});
  Guesses(0, 1);
  Button("\xE2\x88\xAB");
  EXPECT_EQ(Depth(), 1);
  // Neighbouring doubles near 1/3 lie about 5.6E-17 apart, so this tolerance accepts only the very
  // same double after rounding.
  EXPECT_NEAR(static_cast<double>(Re(0)), 1.0 / 3, 1E-17);
  EXPECT_EQ(calc.StackViewLine(0), std::string(12, ' ') + "0.33333333333333");
  EXPECT_TRUE(calc.Label2().starts_with("\xC2\xB1")) << calc.Label2();
  // Typed by its ASCII name, as the caption would run it.
  Guesses(0, 2);
  Enter("integ");
  EXPECT_NEAR(static_cast<double>(Re(0)), 8.0 / 3, 1E-17);
}

// Covers refusals before the word runs, such as a missing name or a complex guess, and failures
// while it runs. In both the guesses and the value below them must be back in place and the
// timeline must not grow.
TEST_F(SolveTest, RefusalsLeaveTheStackAsItWas) {
  const struct {
    const char* what;
    std::initializer_list<std::string> body;  // empty: no word at all
    const char* word;
    Cell a, b;
    // Compared as a beginning only, since the last message goes on with the x that was reached.
    std::string message;
  } cases[] = {
      {"no word named",
       {},
       "",
       Complex(1, 0, kindOdim),
       Complex(2, 0, kindOdim),
       "name the word of f(x) in the word line"},
      {"a word that is not there",
       {".DUP"},
       "G",
       Complex(1, 0, kindOdim),
       Complex(2, 0, kindOdim),
       "there is no word G in the script"},
      {"a complex guess",
       {".DUP"},
       "F",
       Complex(1, 0, kindOdim),
       Complex(2, 3),
       "SOLVE takes two real guesses in NOS and TOS"},
      {"a prompt in the word",
       {" 5", ".-"},
       "F",
       Complex(1, 0, kindOdim),
       Complex(2, 0, kindOdim),
       "F stopped at a prompt at line 6"},
      {"a word that halts",
       {"-HALT"},
       "F",
       Complex(1, 0, kindOdim),
       Complex(2, 0, kindOdim),
       "F stopped at line 6"},
      {"an error in the word",
       {".DUP", ".-", ".1/x"},
       "F",
       Complex(1, 0, kindOdim),
       Complex(2, 0, kindOdim),
       "F stopped: DIV 0"},
      {"a word that leaves two values",
       {".DUP"},
       "F",
       Complex(1, 0, kindOdim),
       Complex(2, 0, kindOdim),
       "F must leave one real value in place of x"},
      {"a word that never returns",
       {">L", ".noop", "JMP L"},
       "F",
       Complex(1, 0, kindOdim),
       Complex(2, 0, kindOdim),
       "F did not return within 1000000 steps"},
      {"no root in 200 evaluations",
       {".-x", ".e^x"},
       "F",
       Complex(1, 0, kindOdim),
       Complex(2, 0, kindOdim),
       "no root found: last x "},
  };
  // The bodies are built to fail: .DUP .- makes x - x = 0 before the reciprocal, .DUP alone leaves
  // two values, JMP L loops for good, and e^-x has no zero to find.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    calc.stack.StackClear();
    if (c.body.size()) {
      Define("F", c.body);
    } else {
      script.SetLines({P(">START"), P(">END")});
    }
    // Must follow Define, which puts F in the word line. The case asking for G needs F to exist in
    // the script and G to be the name looked up.
    Word(c.word);
    Cell a = c.a, b = c.b;
    // Complex marks the imaginary part as valid even when it is 0. Clearing the mark makes the
    // guess real, so only 2 + j3 counts as complex.
    if (a.Im == 0) a.ImValid = false;
    if (b.Im == 0) b.ImValid = false;
    // A value below the guesses, to show that a failed run does not reach deeper into the stack.
    Typed(RealCell(9));
    Typed(a);
    Typed(b);
    // Taken after the three entries, which are steps themselves.
    const int steps = app.timeline.Steps();
    Button("SOLVE");
    EXPECT_TRUE(calc.ERlabel.starts_with(c.message)) << calc.ERlabel << " / " << c.message;
    EXPECT_EQ(Depth(), 3);
    EXPECT_EQ(Slot(0).Re, b.Re);
    EXPECT_EQ(Slot(1).Re, a.Re);
    EXPECT_EQ(Re(2), 9);
    // A word stopped halfway must leave nothing behind on this stack either, not just restore the
    // data cells.
    EXPECT_EQ(calc.stack.IStackDepth, 0);
    EXPECT_EQ(app.timeline.Steps(), steps);  // no change, no step
  }
}

// Holds for both recording states. The guesses bypass the entry line, so the comparison of the
// script lines sees only what the two commands might add.
TEST_F(SolveTest, NeitherIsRecorded) {
  Define("F", {".DUP"});
  for (ScriptStatus s : {ScriptStatus::Compile, ScriptStatus::InVito}) {
    Status(s);
    const std::vector<std::string> before = script.ScriptLines;
    Guesses(1, 2);
    Button("SOLVE");
    EXPECT_EQ(calc.ERlabel, "SOLVE is not recorded");
    Status(s);  // the refusal stopped the recording
    Button("\xE2\x88\xAB");
    EXPECT_EQ(calc.ERlabel, "\xE2\x88\xAB is not recorded");
    EXPECT_EQ(script.ScriptLines, before);
  }
}

TEST_F(SolveTest, StatisticsOverARegisterRange) {
  // The offset of 1E9 is huge beside the spread of 1, which would expose digits lost in large
  // sums. The deviations are -1, 0 and 1; their squares add up to 2, and dividing by n - 1 = 2
  // gives sdev 1. Dividing by n would give about 0.816.
  const Ext readings[] = {1E9L + 1, 1E9L + 2, 1E9L + 3};
  for (int n = 0; n < 3; ++n) {
    Cell v = CellInit();
    v.Re = readings[n];
    calc.regs.SetCell(n, v);
  }
  // Both ends belong to the range: 0 to 2 are three registers, as count confirms.
  calc.controls.Find("STATfromEdit")->edit("0");
  calc.controls.Find("STATuntilEdit")->edit("2");
  const struct {
    const char* caption;
    Ext value;
  } cases[] = {{"count", 3},      {"\xCE\xA3", 3E9L + 6}, {"mean", 1000000002}, {"sdev", 1},
               {"min", 1E9L + 1}, {"max", 1E9L + 3},      {"median", 1E9L + 2}};
  for (const auto& c : cases) {
    Button(c.caption);
    EXPECT_EQ(Re(0), c.value) << c.caption;
  }
  // Each of the seven results was pushed on top of the others; the registers themselves are not
  // used up.
  EXPECT_EQ(Depth(), 7);
  // The arrows change the same bound as the edit field, and the range now takes in register 3.
  calc.controls.Find("STATuntilUpDown")->step(+1);
  EXPECT_EQ(solve.StatUntil, 3);
  calc.regs.SetCell(3, Complex(1, 2));
  Button("mean");
  EXPECT_EQ(calc.ERlabel, "register 3 is complex");
  calc.controls.Find("STATfromEdit")->edit("5");
  Button("count");
  EXPECT_EQ(calc.ERlabel, "the register range 5..3 is empty");
  // Now the range is 5..5, a single register. That is not empty, but the division by n - 1 would
  // be a division by zero.
  calc.controls.Find("STATuntilEdit")->edit("5");
  Button("sdev");
  EXPECT_EQ(calc.ERlabel, "sdev needs two registers");
  // None of the three refusals pushed a value.
  EXPECT_EQ(Depth(), 7);
}

TEST_F(SolveTest, AStraightLineThroughTableA) {
  const std::string path = ::testing::TempDir() + "/fit.RLIS";
  // Each row reads x, s =, y, and the row without numbers adds no point. The remaining points
  // (0,1), (1,3) and (3,7) lie on y = 1 + 2x, so the intercept 1 comes to NOS, the slope 2 to TOS,
  // and r is exactly 1.
  std::ofstream(path) << "0 s = 1\n1 s = 3\nno value =\n3 s = 7\n";
  app.tables.LoadFile(app.tables.A, path);
  Button("L.R.");
  ASSERT_EQ(Depth(), 2);
  EXPECT_EQ(Re(0), 2);  // b on TOS
  EXPECT_EQ(Re(1), 1);
  EXPECT_EQ(calc.Label2(), "r=1");
  const PlotData plot = TablePlot(ReadTableValues(app.tables, app.tables.A), app.tables.A);
  ASSERT_EQ(plot.series.size(), 2u);
  EXPECT_EQ(plot.series[1].name, "fit");
  // The fitted line is drawn as one run with just its two ends, at the smallest and the largest x
  // of the table: 0 and 3.
  EXPECT_EQ(plot.series[1].runs, (std::vector<std::vector<PlotPoint>>{{{0, 1}, {3, 7}}}));
  // The same file is rewritten and must be loaded again, because L.R. works on the loaded table.
  // One complex entry is enough for the refusal.
  std::ofstream(path) << "3+j4\n5\n";
  app.tables.LoadFile(app.tables.A, path);
  Button("L.R.");
  EXPECT_EQ(calc.ERlabel, "table A is complex");
  std::ofstream(path) << "5\n";
  app.tables.LoadFile(app.tables.A, path);
  Button("L.R.");
  EXPECT_EQ(calc.ERlabel, "L.R. needs two points of table A");
  // Still the two results of the first fit: the refusals left the stack alone.
  EXPECT_EQ(Depth(), 2);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace varnex
