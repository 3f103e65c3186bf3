/*
 * Exercises the script interpreter, which holds a program as text lines and runs the one under the
 * cursor at each step. A line is a nine-column mode prefix and a body whose first characters
 * choose its kind, such as number, command, control line, call or constant. A run starts with
 * SRUNbutton, advances by IdleTimer1 ticks or slices and ends when scriptStatus leaves Run, which
 * a line that prompts for input also causes. Loops and calls keep their limit, index or way back
 * on the I-stack while results land on the data stack, so the tests read cursor, status and both
 * stacks together.
 */
#include <cmath>
#include <tuple>

#include "script/script_fixture.h"

namespace varnex {
namespace {

// Runs scripts by calling the timer handler itself, so no real time has to pass and each tick is
// under the test's control.
class Interpreter : public ScriptTest {
 protected:
  // Ticks IdleTimer1 until the run ends (or the limit).
  int RunToStop(int limit = 10000) {
    int ticks = 0;
    // A line that asks for input sets OneStep and so ends this loop just as >END does. The limit
    // stops a script that would not end; the status is then still Run, which a check for Stop
    // shows.
    while (calc.scriptStatus == ScriptStatus::Run && ticks < limit) {
      script.IdleTimer1Timer();
      ++ticks;
    }
    return ticks;
  }
  // Runs the line under the cursor once, in single-step mode.
  void Step() {
    Status(ScriptStatus::OneStep);
    script.ScriptStep();
  }
  // The first nine columns hold the recorded modes, such as d a!^ and four blanks; the tests
  // compare only what follows.
  std::string Cursor() const { return script.ScriptLines[script.ScriptCursor].substr(9); }
};

TEST_F(Interpreter, DoLoopWithItsPrompts) {
  // Lines that begin with a blank are prompts: the run pauses there with the text offered in the
  // entry line, and goes on once a value is entered. The first value, 5, becomes the limit and the
  // second, 2, the start.
  Load({">START", " 5", " 2", "-DO (001)", ".I", "-LOOP (001)", ">END"});
  Click("SRUNbutton");
  EXPECT_EQ(script.IdleTimer1Interval, 10);
  RunToStop();
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::OneStep);
  EXPECT_EQ(Cursor(), " 5");
  EXPECT_EQ(calc.EntryText, "5");
  EXPECT_EQ(calc.Label2(), " enter expr.");
  Enter("5");
  Click("SSLOWbutton");
  RunToStop();
  EXPECT_EQ(Cursor(), " 2");
  Enter("2");
  Click("SSLOWbutton");
  RunToStop();
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
  EXPECT_EQ(Cursor(), ">END");
  ASSERT_EQ(Depth(), 3);
  EXPECT_EQ(Re(0), 4);
  EXPECT_EQ(Re(1), 3);
  EXPECT_EQ(Re(2), 2);
  EXPECT_EQ(calc.stack.IStackDepth, 0);
  EXPECT_EQ(script.Label3(), "Execute" + IntText7(script.StepCount));
}

TEST_F(Interpreter, ControlLinesDecideOnTos) {
  // Each case runs one control line on a given stack. IF takes its operand, and with the j prefix
  // it takes two cells. WHILE keeps a positive value for the loop body and drops the 0 that ends
  // it; UNTIL keeps its operand either way. ELSE lands behind ENDIF, while ENDWHILE goes back to
  // the WHILE line itself so that the test is made again.
  struct Case {
    const char* name;
    std::vector<Ext> stack;  // top first
    bool j;
    std::initializer_list<std::string> lines;
    int cursor;
    const char* lands;  // body of the line the cursor moves to
    int depth;
    const char* label2;
  } cases[] = {
      {"IF true",
       {1},
       false,
       {">START", "-IF (1)", ".DUP", "-ELSE (1)", ".DROP", "-ENDIF (1)", ">END"},
       1,
       ".DUP",
       0,
       "true -IF"},
      {"IF false",
       {0},
       false,
       {">START", "-IF (1)", ".DUP", "-ELSE (1)", ".DROP", "-ENDIF (1)", ">END"},
       1,
       ".DROP",
       0,
       "false -IF"},
      {"IF j",
       {1, 7},
       true,
       {">START", "-IF (1)", ".DUP", "-ELSE (1)", ".DROP", "-ENDIF (1)", ">END"},
       1,
       ".DUP",
       0,
       "true -IF j"},
      {"ELSE",
       {},
       false,
       {">START", "-IF (1)", ".DUP", "-ELSE (1)", ".DROP", "-ENDIF (1)", ">END"},
       3,
       ">END",
       0,
       "-ELSE"},
      {"WHILE true",
       {3},
       false,
       {">START", "-WHILE (2)", ".1-", "-ENDWHILE (2)", ">END"},
       1,
       ".1-",
       1,
       "-WHILE >0"},
      {"WHILE false",
       {0},
       false,
       {">START", "-WHILE (2)", ".1-", "-ENDWHILE (2)", ">END"},
       1,
       ">END",
       0,
       "-WHILE <=0"},
      {"ENDWHILE",
       {},
       false,
       {">START", "-WHILE (2)", ".1-", "-ENDWHILE (2)", ">END"},
       3,
       "-WHILE (002)",
       0,
       "-ENDWHILE"},
      {"UNTIL false",
       {0},
       false,
       {">START", "-REPEAT (3)", ".1+", "-UNTIL (3)", ">END"},
       3,
       ".1+",
       1,
       "-UNTIL >0"},
      {"UNTIL true",
       {2},
       false,
       {">START", "-REPEAT (3)", ".1+", "-UNTIL (3)", ">END"},
       3,
       ">END",
       1,
       "-UNTIL <=0"},
  };
  for (const Case& c : cases) {
    // GoogleTest runs SetUp only once for the whole test, so the loop calls it again before each
    // case.
    SetUp();
    calc.stack.StackClear();
    for (auto it = c.stack.rbegin(); it != c.stack.rend(); ++it) PushReal(*it);
    std::vector<std::string> lines;
    for (const std::string& b : c.lines) {
      // Serial suffixes of three digits.
      std::string body = b;
      const auto open = body.find('(');
      if (open != std::string::npos) body = body.substr(0, open) + "(00" + body.substr(open + 1);
      lines.push_back((c.j ? "d j!^    " : "d a!^    ") + body);
    }
    script.SetLines(lines);
    script.ScriptCursor = c.cursor;
    Step();
    EXPECT_EQ(Cursor(), c.lands) << c.name;
    EXPECT_EQ(Depth(), c.depth) << c.name;
    EXPECT_EQ(calc.Label2(), c.label2) << c.name;
    EXPECT_EQ(calc.scriptStatus, ScriptStatus::OneStep) << c.name;
  }
}

// One engine runs the loops in turn, so that what one loop leaves behind
// cannot change how the next counts.
TEST_F(Interpreter, DoLoopTruncatesItsIndexAndRoundsItsLimit) {
  struct Case {
    const char* limit;
    const char* start;
    std::vector<Ext> seen;  // the values of I, first to last
  };
  // The body runs before the limit is tested, so start 5 with limit 2 still gives one pass. The
  // first pass shows the start as given and later ones count from its whole part: 2.7, 3, 4.
  // Limits are rounded, 5.4 to 5 and 5.6 to 6. The limits 9.3E18 and 1E19 lie above 2^63, about
  // 9.22E18, and end the loop after one pass. One such pair stands twice, to show that its first
  // run leaves nothing that alters the second.
  const Case cases[] = {
      {"5", "2", {2, 3, 4}},
      {"2", "5", {5}},
      {"5.4", "2.7", {2.7L, 3, 4}},
      {"5.6", "2", {2, 3, 4, 5}},
      {"7", "5", {5, 6}},
      {"-1", "-3", {-3, -2}},
      {"1E19", "2", {2}},
      {"9.3E18", "9.1E18", {9.1E18L}},
      {"9.3E18", "9.1E18", {9.1E18L}},
      {"9.3E18", "9.2E18", {9.2E18L}},
      {"3", "2", {2}},
  };
  for (const Case& c : cases) {
    calc.stack.StackClear();
    Load({">START", std::string("f") + c.limit, std::string("f") + c.start, "-DO (001)", ".I",
          "-LOOP (001)", ">END"});
    Click("SRUNbutton");
    RunToStop();
    std::vector<Ext> seen;
    for (int k = Depth() - 1; k >= 0; --k) seen.push_back(Re(k));
    EXPECT_EQ(seen, c.seen) << c.limit << " " << c.start;
    EXPECT_EQ(calc.stack.IStackDepth, 0) << c.limit << " " << c.start;
  }
}

TEST_F(Interpreter, CallsReturnBySerialAfterInsertedLines) {
  // The call pushes two cells on the I-stack, the flags below and the serial 7 of the calling line
  // on top, then moves to the word's head line.
  Load({">START", "f3", "*SQUARE (007)", ">END", "", ":SQUARE", ".DUP", ".*", ";SQUARE"}, 2);
  Step();
  EXPECT_EQ(Cursor(), ":SQUARE");
  EXPECT_EQ(calc.stack.IStackDepth, 2);
  EXPECT_EQ(calc.stack.IStack[0].Re, 7);
  EXPECT_EQ(calc.stack.IStack[1].Re, 8);  // the caller's flags: store moves
  EXPECT_EQ(script.TOlabel(), "      7      7");
  // Lines inserted above the call while the word runs do not lose the way back.
  script.InsertLine(1, P(".noop"));
  script.ScriptCursor = 9;  // ";SQUARE"
  Step();
  EXPECT_EQ(Cursor(), ">END");
  EXPECT_EQ(calc.stack.IStackDepth, 0);
  EXPECT_EQ(calc.Label2(), "*SQUARE (007)  5 ");
  EXPECT_EQ(script.ForthTypLabel(), "fret");

  // A return whose call line is gone continues behind ">START".
  PushReal(0);
  calc.stack.IPush(calc.stack.DataStack[0]);
  // The serial goes on last, because the return reads it from the top; no line of this script
  // carries (009).
  PushReal(9);
  calc.stack.IPush(calc.stack.DataStack[0]);
  script.ScriptCursor = 9;
  Step();
  EXPECT_EQ(script.ScriptCursor, 1);

  // With an empty I-stack the cursor stays on the ";" line.
  script.ScriptCursor = 9;
  Step();
  EXPECT_EQ(script.ScriptCursor, 9);
}

TEST_F(Interpreter, JumpsHaltsAndMissingTargets) {
  Load({">START", "JMP END", ".DUP", ">END"});
  Click("SRUNbutton");
  RunToStop();
  EXPECT_EQ(Cursor(), ">END");
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
  EXPECT_EQ(Depth(), 0);

  // Undefined command, word and label: skipped without a word.
  Load({">START", ".nonesuch", "*GONE (001)", "JMP NOWHERE", "f1", "-HALT", "f2", ">END"});
  Click("SRUNbutton");
  RunToStop();
  EXPECT_EQ(Cursor(), "-HALT");
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
  // Only f1 pushed a value: the three unknown targets changed nothing, and -HALT stopped the run
  // before f2.
  EXPECT_EQ(Depth(), 1);
  EXPECT_EQ(calc.ERlabel, "        ");
}

TEST_F(Interpreter, StepsThatLeaveTheScriptStopWithAMessage) {
  // A repeating LOOP whose DO was deleted, and a command on the last line.
  for (auto lines :
       {std::initializer_list<std::string>{">START", "f1", "f5", "-LOOP (004)", ">END"},
        std::initializer_list<std::string>{">START", "f1", ".noop"}}) {
    Load(lines);
    // The loop's two cells are laid down by hand, limit 9 first and index 0 on top, so that -LOOP
    // wants another pass although no -DO (004) exists.
    Cell limit = CellInit();
    limit.Re = 9;
    calc.stack.IPush(limit);
    calc.stack.IPush(CellInit());
    Click("SRUNbutton");
    const int32_t before = script.ScriptCursor;
    RunToStop();
    EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
    EXPECT_GE(script.ScriptCursor, before);
    // Code that indexes ScriptLines with the cursor, as Cursor() does, needs it inside the script
    // even after such a step.
    EXPECT_LT(script.ScriptCursor, static_cast<int>(script.ScriptLines.size()));
    EXPECT_NE(calc.ERlabel.find("is outside the script, stopped"), std::string::npos)
        << calc.ERlabel;
  }
}

TEST_F(Interpreter, ConstantsFixedValuesAndHyperbolicCommands) {
  Load({">START", "cCOPPER", "h a!^    .sinh", "f2*3", ">END", "", "#COPPER=0.5"});
  // SetLine takes the complete line, so the h stands in the prefix columns and the command is
  // looked up in hyperbolic mode.
  script.SetLine(2, "h a!^    .sinh");
  Click("SRUNbutton");
  RunToStop();
  ASSERT_EQ(Depth(), 2);
  EXPECT_EQ(Re(0), 6);
  EXPECT_EQ(Slot(0).Kind, kindKart);
  EXPECT_NEAR(static_cast<double>(Re(1)), std::sinh(0.5), 1e-15);
  EXPECT_FALSE(calc.Hyper());  // "f2*3" was recorded in degree mode

  script.SetLine(1, P("cZINC"));
  Click("SRUNbutton");
  RunToStop();
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
  // The run stops with the cursor already on the line behind the failed constant.
  EXPECT_EQ(script.ScriptCursor, 2);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back(), "const \"#ZINC= not found");
}

// The same line runs what it names now: after an edit, and in the other
// caption mode (in h mode the key shows "sinh", so ".sin" names nothing).
TEST_F(Interpreter, ALineRunsTheCommandItNamesNow) {
  Load({">START", "f30", ".sin", ">END"});
  Click("SRUNbutton");
  RunToStop();
  EXPECT_NEAR(static_cast<double>(Re(0)), 0.5, 1e-15);
  // The line ran as .sin a moment ago, so what was looked up for it then must not be used again.
  // In h mode nothing is found, the line is skipped and 30 stays.
  script.SetLine(2, "h a!^    .sin");
  calc.stack.StackClear();
  Click("SRUNbutton");
  RunToStop();
  EXPECT_EQ(Re(0), 30);
  script.SetLine(2, P(".DUP"));
  calc.stack.StackClear();
  Click("SRUNbutton");
  RunToStop();
  EXPECT_EQ(Depth(), 2);
}

TEST_F(Interpreter, OneStepSurvivesAFailingCommandAndContInsideAWord) {
  // .R> finds the I-stack empty, yet single-step mode stays on, the cursor moves to the next line
  // and the error label ends up blank.
  Load({">START", ".R>", ".noop", ">END", "", ":W", ".DUP", ";W"});
  Click("SSTEPbutton");
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::OneStep);
  EXPECT_EQ(script.ScriptCursor, 2);
  EXPECT_EQ(calc.ERlabel, "        ");

  script.ScriptCursor = 6;
  Click("SSLOWbutton");
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back(), "you are not in the >START >END main program! take care");
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::OneStep);
  EXPECT_EQ(script.ScriptCursor, 6);
}

TEST_F(Interpreter, TimerPacesAndCountsOnlyWhileRunning) {
  Load({">START", ".noop", ">END"});
  script.IdleTimer1Timer();
  EXPECT_EQ(script.StepCount, 0);
  EXPECT_EQ(script.Label3(), "Execute      0");
  Set("SLOWcheckbox", true);
  Click("SRUNbutton");
  EXPECT_EQ(script.IdleTimer1Interval, 2000);
  Set("SLOWcheckbox", false);
  script.IdleTimer1Timer();
  EXPECT_EQ(script.IdleTimer1Interval, 10);
  EXPECT_EQ(script.StepCount, 1);
  EXPECT_TRUE(calc.TickTimer("IdleTimer1"));
  // The second step ran >END, which ends the run and is counted like the .noop before it.
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
  EXPECT_EQ(script.Label3(), "Execute      2");
}

TEST_F(Interpreter, SelectingANumberLineInOneStepOffersItsText) {
  Load({">START", " 12", "f1", " 3+4", ">END"});
  Status(ScriptStatus::OneStep);
  calc.controls.Find("SCRIPTlistbox")->select(2);  // runs "f1", lands on " 3+4"
  EXPECT_EQ(Re(0), 1);
  EXPECT_EQ(Cursor(), " 3+4");
  EXPECT_EQ(calc.EntryText, "3+4");
  Enter("3+4");  // the entered value passes the number line
  EXPECT_EQ(Re(0), 7);
  EXPECT_EQ(Cursor(), ">END");
}

// A run back to back (as varnex-cli and "fast" run it) leaves everything as
// the same run tick by tick: stack, I-stack, backup, labels, cursor, steps.
TEST_F(Interpreter, BackToBackRunEqualsTickByTick) {
  // SQUARE makes 9; the DO loop adds the squares of 0 to 9, which is 285, giving 294; the WHILE
  // loop counts 2 down to 0 and drops it; f0 sends IF to its ELSE branch, which pushes 2; JMP OUT
  // skips f99; .sin works on the constant 0.5. Three values remain, with 294 at the bottom.
  const std::initializer_list<std::string> script1 = {">START",
                                                      "f3",
                                                      "*SQUARE (007)",
                                                      "f10",
                                                      "f0",
                                                      "-DO (002)",
                                                      ".I",
                                                      ".DUP",
                                                      ".*",
                                                      ".+",
                                                      "-LOOP (002)",
                                                      "f2",
                                                      "-WHILE (003)",
                                                      "f1",
                                                      ".-",
                                                      "-ENDWHILE (003)",
                                                      "f0",
                                                      "-IF (004)",
                                                      "f1",
                                                      "-ELSE (004)",
                                                      "f2",
                                                      "-ENDIF (004)",
                                                      "JMP OUT",
                                                      "f99",
                                                      ">OUT",
                                                      "cHALF",
                                                      ".sin",
                                                      ">END",
                                                      "",
                                                      ":SQUARE",
                                                      ".DUP",
                                                      ".*",
                                                      ";SQUARE",
                                                      "#HALF=0.5"};
  struct Outcome {
    std::vector<Cell> stack, istack, backup;
    int32_t depth, cursor, steps;
    std::string label2, kind, er, label3, compIx;
  };
  auto run = [&](bool backToBack) {
    // All slots are emptied, also those above the depth, because the comparison covers every slot
    // and leftovers of the first run would show up in the second. The backup is taken after that,
    // so it starts empty too.
    for (int k = 0; k < kStackSize; ++k) {
      calc.stack.SetCell(k, Cell{});
      calc.stack.SetICell(k, Cell{});
    }
    calc.stack.SetDepth(0);
    calc.stack.SetIDepth(0);
    calc.stack.StackBackup();
    Load(script1);
    script.StepCount = 0;
    Click("SRUNbutton");
    if (backToBack) {
      script.RunTicks(100000);
    } else {
      RunToStop();
    }
    Outcome o;
    o.stack.assign(calc.stack.DataStack.begin(), calc.stack.DataStack.end());
    o.istack.assign(calc.stack.IStack.begin(), calc.stack.IStack.end());
    const CellStack backup = calc.stack.BackupStack();
    o.backup.assign(backup.begin(), backup.end());
    o.depth = calc.stack.StackDepth;
    o.cursor = script.ScriptCursor;
    o.steps = script.StepCount;
    o.label2 = calc.Label2();
    o.kind = script.ForthTypLabel();
    o.er = calc.ERlabel;
    o.label3 = script.Label3();
    o.compIx = script.CompIXlabel;
    return o;
  };
  const Outcome a = run(false), b = run(true);
  EXPECT_EQ(a.depth, b.depth);
  EXPECT_EQ(a.cursor, b.cursor);
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_EQ(a.label2, b.label2);
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.er, b.er);
  EXPECT_EQ(a.label3, b.label3);
  EXPECT_EQ(a.compIx, b.compIx);
  // Compares the slots beyond the depth as well, so a stale cell left by only one of the two ways
  // of running is found.
  for (int i = 0; i < kStackSize; ++i) {
    for (auto [x, y, what] : {std::tuple(a.stack[i], b.stack[i], "stack"),
                              std::tuple(a.istack[i], b.istack[i], "I-stack"),
                              std::tuple(a.backup[i], b.backup[i], "backup")}) {
      EXPECT_EQ(x.Re, y.Re) << what << " " << i;
      EXPECT_EQ(x.Im, y.Im) << what << " " << i;
      EXPECT_EQ(x.ReValid, y.ReValid) << what << " " << i;
      EXPECT_EQ(x.Kind, y.Kind) << what << " " << i;
    }
  }
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
  EXPECT_EQ(Cursor(), ">END");
}

// Links follow edits made between two ticks, also edits in place of lines
// that are not run: a renamed label sends the jump elsewhere.
TEST_F(Interpreter, EditsBetweenTicksRelinkTheScript) {
  Load({">START", "JMP A", "f1", ">A", "f2", ">B", "f3", ">END"});
  Click("SRUNbutton");
  script.IdleTimer1Timer();  // JMP A
  EXPECT_EQ(Cursor(), "f2");
  script.SetLine(3, P(">C"));
  script.SetLine(5, P(">A"));
  script.ScriptCursor = 1;
  script.IdleTimer1Timer();
  EXPECT_EQ(Cursor(), "f3");
}

// "fast" runs in slices of work; unchecked, or with "slow", one tick per turn.
TEST_F(Interpreter, FastSlicesAndPacing) {
  // The limit of a million passes keeps the run from ending within a slice.
  Load({">START", "f0", "f1000001", "f1", "-DO (001)", ".I", ".+", "-LOOP (001)", ">END"});
  Click("SRUNbutton");
  script.IdleTimer1Slice();
  EXPECT_EQ(script.StepCount, 1);
  EXPECT_EQ(script.IdleTimer1Interval, 10);
  calc.controls.Find("FASTcheckbox")->setChecked(true);
  script.IdleTimer1Slice();
  EXPECT_GT(script.StepCount, 100);
  EXPECT_EQ(script.IdleTimer1Interval, 0);
  // However many steps a slice took, the count stands apart from the word.
  EXPECT_EQ(TrimBlanks(script.Label3().substr(7)), std::to_string(script.StepCount));
  EXPECT_EQ(script.Label3().substr(0, 8), "Execute ");
  const int32_t steps = script.StepCount;
  // Both boxes are checked now and slow wins: one step and the 2000 interval.
  calc.controls.Find("SLOWcheckbox")->setChecked(true);
  script.IdleTimer1Slice();
  EXPECT_EQ(script.StepCount, steps + 1);
  EXPECT_EQ(script.IdleTimer1Interval, 2000);
  calc.controls.Find("SLOWcheckbox")->setChecked(false);
  EXPECT_TRUE(script.EscapeStopsRun());
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
  EXPECT_FALSE(script.EscapeStopsRun());  // nothing runs: Escape keeps its own meaning
}

// Escape typed on any control stops a fast run, as varnex-cli's :key types
// it, and leaves the control's own text alone; with nothing running it is the
// control's again (the entry line empties).
TEST_F(Interpreter, EscapeOnAnyControlStopsAFastRun) {
  Load({">START", "f0", "f1000001", "f1", "-DO (001)", ".I", ".+", "-LOOP (001)", ">END"});
  calc.controls.Find("FASTcheckbox")->setChecked(true);
  calc.SetEntryText("12");
  for (const char* name : {"ENTRYComboBox", "SCRIPTlistbox", "DUPbutton", "StackView"}) {
    // Each turn starts a new run, since the Escape of the turn before ended the last one; the
    // ASSERT makes sure that there is a run to stop.
    Click("SRUNbutton");
    script.IdleTimer1Slice();
    ASSERT_EQ(calc.scriptStatus, ScriptStatus::Run) << name;
    EXPECT_TRUE(app.timeline.KeyOn(*calc.controls.Find(name), '\x1b', false)) << name;
    EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop) << name;
    EXPECT_EQ(calc.EntryText, "12") << name;
  }
  app.timeline.KeyOn(*calc.controls.Find("ENTRYComboBox"), '\x1b', false);
  EXPECT_EQ(calc.EntryText, "");
}

}  // namespace
}  // namespace varnex
