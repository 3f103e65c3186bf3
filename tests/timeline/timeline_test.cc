#include <filesystem>
#include <fstream>
#include <functional>

#include "core/numtext.h"
#include "script/script_fixture.h"
#include "timeline/journal.h"

namespace varnex {
namespace {

class TimelineTest : public ScriptTest {
 protected:
  TimelineTest() : tl(app.timeline) {}

  // The data as it is now, to compare bit for bit later.
  struct DataCopy {
    CellStack stack, istack;
    int32_t depth, idepth;
    RegCellArray regs;
    std::array<RegSTyp, kRegisterCount> props;
  };
  DataCopy Data() {
    return {calc.stack.DataStack,   calc.stack.IStack,  calc.stack.StackDepth,
            calc.stack.IStackDepth, calc.regs.RegCells, calc.regs.RegProps};
  }
  static bool SameStack(const CellStack& a, const CellStack& b) {
    for (int i = 0; i < kStackSize; ++i)
      if (!SameCell(a[i], b[i])) return false;
    return true;
  }
  bool Same(const DataCopy& a, const DataCopy& b) {
    if (a.depth != b.depth || a.idepth != b.idepth || !SameStack(a.stack, b.stack) ||
        !SameStack(a.istack, b.istack))
      return false;
    for (int n = 0; n < kRegisterCount; ++n) {
      const RegSTyp &p = a.props[n], &q = b.props[n];
      if (!SameCell(a.regs[n], b.regs[n]) || p.Format != q.Format || p.Precision != q.Precision ||
          p.Digits != q.Digits || p.Name != q.Name)
        return false;
    }
    return true;
  }

  // A value typed into the entry line and ENTER clicked.
  void Confirm(const std::string& text) {
    calc.SetEntryText(text);
    Click("ENTRYbutton");
  }
  void Button(const std::string& caption) {
    const Command* c = calc.FindCommand(caption);
    ASSERT_NE(c, nullptr) << caption;
    Click(c->component);
  }
  void Edit(const std::string& name, const std::string& text) {
    calc.controls.Find(name)->edit(text);
  }
  void Select(const std::string& name, int line) { calc.controls.Find(name)->select(line); }
  void RunToStop() {
    for (int i = 0; i < 10000 && calc.scriptStatus == ScriptStatus::Run; ++i)
      script.IdleTimer1Timer();
  }
  std::string Label(int i) { return TrimBlanks(tl.TapeLine(i).substr(0, 17)); }

  Timeline& tl;
};

// Each kind of user action is one step: undo brings back exactly the data
// before it, redo exactly the data after it.
TEST_F(TimelineTest, EveryKindOfStepUndoesAndRedoes) {
  const auto table = std::filesystem::temp_directory_path() / "varnex_timeline_table.RLIS";
  std::ofstream(table) << "10\r\n20\r\n30\r\n";
  struct Case {
    const char* kind;
    std::function<void()> setup, act;
    std::string label;
  } cases[] = {
      {"entry confirmed", [] {}, [&] { Confirm("2*PI"); }, "2*PI"},
      {"command clicked",
       [&] {
         Confirm("3");
         Confirm("4");
       },
       [&] { Button("+"); }, "+"},
      {"command typed as its caption", [&] { Confirm("3"); }, [&] { Confirm("DUP"); }, "DUP"},
      {"ENTER key on a button", [&] { calc.SetEntryText("5"); },
       [&] { tl.KeyOn(*calc.controls.Find("DUPbutton"), '\r', false); }, "5"},
      {"keypad operator",
       [&] {
         Confirm("3");
         calc.SetEntryText("4");
       },
       [&] { tl.KeyOn(*calc.controls.Find("ENTRYComboBox"), '*', true); }, "4 *"},
      {"RESTORE",
       [&] {
         Confirm("3");
         Confirm("4");
         Button("+");
       },
       [&] { Button("RESTORE STACK"); }, "RESTORE STACK"},
      {"I-stack command", [&] { Confirm("6"); }, [&] { Button(">R"); }, ">R"},
      {"I-stack fetch back", [] {}, [&] { Button("R>"); }, "R>"},
      {"depth and deep cells",
       [&] {
         for (const char* v : {"1", "2", "3", "0"}) Confirm(v);
       },
       [&] { Button("ROT"); }, "ROT"},
      {"cells moved up to the top", [&] { Confirm("3"); }, [&] { Button("+OVER"); }, "+OVER"},
      {"store from the register entry window", [&] { Edit("Edit1", "12"); },
       [&] { Edit("ENTRY1combobox", "2*PI"); }, "R12 := 2*PI"},
      {"name edited",
       [&] {
         calc.TickTimer("IdleTimer2");
         Select("RegsView", 5);
       },
       [&] { Edit("REGEDedit", "volts"); }, "R5 name := volts"},
      {"table lookup",
       [&] {
         app.tables.LoadFile(app.tables.A, table.string());
         Confirm("2");
       },
       [&] { Button("@A"); }, "@A"},
      {"script run",
       [&] {
         Load({">START", "f7", ".DUP", ".*", ">END"});
         script.ScriptFileName = "/somewhere/SQUARE.VSAV";
       },
       [&] {
         Click("SRUNbutton");
         RunToStop();
         tl.Settle();
       },
       "run SQUARE"},
      {"one script step",
       [&] {
         Load({">START", "f7", ">END"});
       },
       [&] { Click("SSTEPbutton"); }, "1 step"},
      // Named by the line number the script panel shows: the fourth line is line 4.
      {"script line picked in 1 step",
       [&] {
         Load({">START", "f7", "f8", "f9", ">END"});
         Status(ScriptStatus::OneStep);
       },
       [&] { Select("SCRIPTlistbox", 3); }, "line 4"},
      // Past the log's length a step keeps the stacks and registers whole.
      {"long script run",
       [&] {
         Load({">START", "f300", "f0", "-DO (001)", ".I", ".I", ".!", ".DUP", ".>R", ".R>", ".DROP",
               "-LOOP (001)", ">END"});
         script.ScriptFileName = "/somewhere/LOOP.VSAV";
       },
       [&] {
         Click("SRUNbutton");
         RunToStop();
         tl.Settle();
       },
       "run LOOP"},
  };
  // One after the other, on the data the cases before left.
  for (Case& c : cases) {
    SCOPED_TRACE(c.kind);
    c.setup();
    const int steps = tl.Steps();
    const DataCopy before = Data();
    c.act();
    ASSERT_EQ(tl.Steps(), steps + 1);
    EXPECT_EQ(Label(steps), c.label);
    const DataCopy after = Data();
    ASSERT_FALSE(Same(before, after));
    calc.TakeDirty();
    EXPECT_EQ(tl.Undo(), 1);
    EXPECT_TRUE(Same(Data(), before));
    EXPECT_NE(calc.TakeDirty() & (rStack | rRegs), 0u);
    EXPECT_TRUE(tl.Undone(steps));
    EXPECT_EQ(tl.Redo(), 1);
    EXPECT_TRUE(Same(Data(), after));
    EXPECT_FALSE(tl.Undone(steps));
  }
}

TEST_F(TimelineTest, ANewStepAfterUndoDropsTheRedoBranch) {
  for (const char* v : {"1", "2", "3"}) Confirm(v);
  EXPECT_EQ(tl.Undo(2), 2);
  EXPECT_EQ(Re(0), 1);
  Confirm("9");
  ASSERT_EQ(tl.Steps(), 2);
  EXPECT_EQ(tl.Redo(), 0);
  EXPECT_EQ(Label(0), "1");
  EXPECT_EQ(Label(1), "9");
  EXPECT_EQ(Depth(), 2);
}

TEST_F(TimelineTest, NothingToUndoOrRedoChangesNothing) {
  const DataCopy start = Data();
  calc.SetError("        ");
  EXPECT_EQ(tl.Undo(), 0);
  EXPECT_EQ(tl.Redo(5), 0);
  Confirm("4");
  EXPECT_EQ(tl.Undo(100), 1);
  EXPECT_EQ(tl.Undo(), 0);
  EXPECT_TRUE(Same(Data(), start));
  EXPECT_EQ(TrimBlanks(calc.ERlabel), "");
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(tl.Redo(100), 1);
  EXPECT_EQ(Re(0), 4);
}

// A refused command or entry changes no data, so it leaves no step.
TEST_F(TimelineTest, ARefusedActionIsNoStep) {
  Confirm("2");
  Confirm("2*");                 // does not evaluate
  Button("R>");                  // the I-stack is empty
  Edit("ENTRY2combobox", "2*");  // nothing stored
  Click("DUPbutton");
  EXPECT_EQ(tl.Steps(), 2);
  EXPECT_EQ(Label(1), "DUP");
}

TEST_F(TimelineTest, KeepsTheLast1000Steps) {
  // The stack overflows on the way: undo brings back the cells that fell off.
  DataCopy afterFifth;
  for (int i = 1; i <= static_cast<int>(Timeline::kMaxSteps) + 5; ++i) {
    Confirm(std::to_string(i));
    if (i == 5) afterFifth = Data();
  }
  ASSERT_EQ(tl.Steps(), static_cast<int>(Timeline::kMaxSteps));
  EXPECT_EQ(Label(0), "6");
  EXPECT_EQ(tl.Undo(1 << 20), static_cast<int>(Timeline::kMaxSteps));
  EXPECT_TRUE(Same(Data(), afterFifth));
}

// RESTORE keeps its one-level swap and is a step like any other.
TEST_F(TimelineTest, RestoreIsAStepAndStillSwaps) {
  Confirm("3");
  Confirm("4");
  Button("+");
  Button("RESTORE STACK");
  EXPECT_EQ(Depth(), 2);
  Button("RESTORE STACK");
  ASSERT_EQ(Depth(), 1);
  EXPECT_EQ(Re(0), 7);
  ASSERT_EQ(tl.Steps(), 5);
  tl.Undo();
  EXPECT_EQ(Depth(), 2);
  EXPECT_EQ(Re(0), 4);
  tl.Undo();
  EXPECT_EQ(Re(0), 7);
  tl.Redo(2);
  EXPECT_EQ(Re(0), 7);
  EXPECT_EQ(Depth(), 1);
}

// From "run" to the stop, prompts and their entries included, is one step.
TEST_F(TimelineTest, AScriptRunWithItsPromptsIsOneStep) {
  Load({">START", " 5", " 2", "-DO (001)", ".I", "-LOOP (001)", ">END"});
  Confirm("100");
  const DataCopy before = Data();
  Click("SRUNbutton");
  RunToStop();
  Confirm("5");
  Click("SSLOWbutton");
  RunToStop();
  EXPECT_EQ(tl.Steps(), 1);  // the run is still open at its prompt
  Confirm("2");
  Click("SSLOWbutton");
  RunToStop();
  ASSERT_EQ(calc.scriptStatus, ScriptStatus::Stop);
  ASSERT_EQ(calc.controls.Find("TAPElist")->lines().size(), 2u);
  EXPECT_EQ(Label(1), "run");
  EXPECT_EQ(Re(0), 4);
  tl.Undo();
  EXPECT_TRUE(Same(Data(), before));
  Confirm("8");
  EXPECT_EQ(tl.Steps(), 2);
}

TEST_F(TimelineTest, UndoDuringARunStopsItFirst) {
  Load({">START", "f1", "-REPEAT (001)", "f1", ".+", "f0", "-UNTIL (001)", ">END"});
  const DataCopy before = Data();
  Click("SRUNbutton");
  for (int i = 0; i < 50; ++i) script.IdleTimer1Timer();
  ASSERT_EQ(calc.scriptStatus, ScriptStatus::Run);
  EXPECT_EQ(tl.Undo(), 1);
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
  EXPECT_TRUE(Same(Data(), before));
  EXPECT_EQ(tl.Steps(), 1);
}

// A click on a tape line only picks it; a double click (or Enter) goes to
// just after that step. The ones after it stay on the tape, marked, until a
// new action drops them.
TEST_F(TimelineTest, TheTapeRewindsAndReplaysOnlyWhenAsked) {
  for (const char* v : {"1", "2", "3", "4"}) Confirm(v);
  Control& tape = *calc.controls.Find("TAPElist");
  EXPECT_EQ(tape.selected(), 3);
  tape.select(1);
  EXPECT_EQ(Depth(), 4);
  EXPECT_EQ(tape.selected(), 1);
  EXPECT_EQ(tape.lines()[2].find("(undone)"), std::string::npos);
  EXPECT_TRUE(calc.KeyOn(tape, '\r'));  // Enter goes to the picked line
  EXPECT_EQ(Depth(), 2);
  EXPECT_EQ(tape.selected(), 1);
  const std::vector<std::string> lines = tape.lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].find("(undone)"), std::string::npos);
  EXPECT_NE(lines[2].find("(undone)"), std::string::npos);
  tape.dblclick(3);
  EXPECT_EQ(Depth(), 4);
  tape.dblclick(-1);
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(tape.selected(), -1);
  tape.dblclick(0);
  EXPECT_EQ(Re(0), 1);
  EXPECT_NE(tl.TapeText().find("2  (undone)\n"), std::string::npos);
  // A pick lasts until the tape changes: then the last step in effect is selected.
  tape.select(2);
  Confirm("5");
  EXPECT_EQ(tape.selected(), 1);
  EXPECT_EQ(tape.lines().size(), 2u);
}

TEST_F(TimelineTest, TheTapeShowsTheTosAfterEachStep) {
  Confirm("3");
  Confirm("4");
  Button("+");
  // The label in 16 columns, the TOS right-aligned in the 20 after a blank.
  const std::string line = tl.TapeLine(2);
  EXPECT_EQ(line.size(), 37u);
  EXPECT_EQ(line.substr(0, 17), "+" + std::string(16, ' '));
  EXPECT_EQ(TrimBlanks(line.substr(17)), TrimBlanks(calc.StackViewLine(0)));
}

}  // namespace
}  // namespace varnex
