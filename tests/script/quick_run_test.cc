// A run back to back (the shell's and the "fast" run) steps plain lines without
// the whole step and settles labels and refresh once. Random scripts, stopped
// after a random number of ticks, must leave everything exactly as the same
// run tick by tick.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "support/fake_host.h"

namespace varnex {
namespace {

// Two fresh sessions get the same script and start state through Start; one is driven by
// IdleTimer1Timer, the other by RunTicks, and Look copies what each ends with into a Seen that is
// compared as a whole. RandomScript builds the scripts through the recursive AddLines, and seeded
// generators make both sessions identical. The later tests drive a fixed script in slices and
// check the step label near the counter's limits. In Session, host stands before app because app
// is built from it, and calc and script are references into app.
struct Session {
  FakeHost host;
  App app{host};
  Calculator& calc = app.calc;
  ScriptEngine& script = app.script;
};

// Compares cells by bytes, not by value: a NaN equals the same NaN, while 0 and -0 differ. Ten
// bytes are taken from each number, so bytes past them play no part.
std::string Bits(const Cell& c) {
  char b[24];
  std::memcpy(b, &c.Re, 10);
  std::memcpy(b + 10, &c.Im, 10);
  b[20] = static_cast<char>(c.ReValid);
  b[21] = static_cast<char>(c.ImValid);
  b[22] = static_cast<char>(c.Kind);
  b[23] = 0;
  // The length is given because zero bytes occur inside the data; the closing zero at index 23
  // stays out.
  return std::string(b, 23);
}

// Each cell adds exactly 23 bytes, so stacks of different length can't yield equal strings.
std::string Cells(const CellStack& s) {
  std::string out;
  for (const Cell& c : s) out += Bits(c);
  return out;
}

// Everything a step leaves where a shell or a test can see it.
struct Seen {
  std::string stack, backup, istack;
  int32_t depth, backupDepth, idepth, cursor, steps;
  std::string er, label2, kind, label3, stkdep, istackLabel, dot;
  bool stkRed, iRed, echo, hint, j, store, dropAfter;
  ScriptStatus status;
  AngleMode mode;
  int interval;
  uint32_t dirty;
  std::vector<std::string> view, messages, printed;
  std::string slineno;

  // Compares member by member, so a field added above joins the comparison by itself, but Look
  // must fill it: its local Seen leaves plain numbers and flags uninitialised.
  bool operator==(const Seen&) const = default;
};

Seen Look(Session& s) {
  Calculator& c = s.calc;
  Seen v;
  v.stack = Cells(c.stack.DataStack);
  v.backup = Cells(c.stack.BackupStack);
  v.istack = Cells(c.stack.IStack);
  v.depth = c.stack.StackDepth;
  v.backupDepth = c.stack.BackupDepth;
  v.idepth = c.stack.IStackDepth;
  v.cursor = s.script.ScriptCursor;
  v.steps = s.script.StepCount;
  v.er = c.ERlabel;
  v.label2 = c.Label2();
  v.kind = s.script.ForthTypLabel();
  v.label3 = s.script.Label3();
  v.stkdep = c.STKDEPlabel();
  v.istackLabel = c.ISTACKlabel();
  v.dot = c.DOTbuttonCaption;
  v.stkRed = c.STKDEPlabelRed;
  v.iRed = c.ISTACKlabelRed;
  v.echo = c.EchoPending;
  v.hint = c.StackViewHint;
  v.j = c.JCheckbox;
  v.store = c.STOREDROPCheckBox;
  v.dropAfter = c.DROPAFTERcheckbox;
  v.status = c.scriptStatus;
  v.mode = c.angleMode;
  v.interval = s.script.IdleTimer1Interval;
  v.dirty = c.TakeDirty();
  v.view = c.StackViewLines();
  v.messages = s.host.messages;
  v.printed = s.app.printer.collector.Lines();
  v.slineno = s.script.SLINENOlabel();
  return v;
}

// Entries listed twice, such as .DUP and .+, are drawn twice as often. Structure lines with
// serials 001 to 004 are drawn singly, so they often stand without their partner or in the wrong
// order.
const char* const kBodies[] = {
    "f1",
    "f2.5",
    "f0",
    "f-3",
    "f7",
    "cHALF",
    "f4",
    ".+",
    ".DUP",
    ".I",
    ".SWAP",
    ">B",
    "cNONE",
    ".+",
    ".-",
    ".*",
    "./",
    ".DUP",
    ".SWAP",
    ".DROP",
    ".OVER",
    ".ROT",
    ".I",
    ".J",
    ".I'",
    ".>R",
    ".R>",
    ".sqrt",
    ".1/x",
    ".sin",
    ".y^x",
    ".RESTORE",
    ".-x",
    ".1+",
    ".x^2",
    "-DO (001)",
    "-LOOP (001)",
    "-IF (002)",
    "-ELSE (002)",
    "-ENDIF (002)",
    "-WHILE (003)",
    "-ENDWHILE (003)",
    "-REPEAT (004)",
    "-UNTIL (004)",
    "JMP A",
    ">A",
    "(note",
    "*SQ (009)",
    "-HALT",
    ".nosuch",
    ".>0",
    ".pol",
    ".e^x",
    ".CLR",
};
// Each prefix is nine characters wide and the body follows at once. The first entry appears four
// times in ten and also serves the fixed lines of RandomScript.
const char* const kPrefixes[] = {"d a!^    ", "d a!^    ", "d a!^    ", "d a!^    ", "d j!^    ",
                                 "p a!^    ", "h a!^    ", "d a ^    ", "  a!^    ", "d a!d    "};

// Random lines, and blocks of loops and branches that pair up, so that runs
// go on for a while.
void AddLines(std::mt19937& rng, std::vector<std::string>& lines, int& serial, int depth) {
  // Taking the table by reference keeps its array type, which std::size needs.
  auto pick = [&rng](auto& table) {
    return std::string(
        table[std::uniform_int_distribution<std::size_t>(0, std::size(table) - 1)(rng)]);
  };
  auto line = [&](const std::string& body) { lines.push_back(pick(kPrefixes) + body); };
  const int n = std::uniform_int_distribution<int>(1, 8)(rng);
  for (int i = 0; i < n; ++i) {
    const int what = std::uniform_int_distribution<int>(0, 9)(rng);
    // Blocks can open at depths 0 to 2; at depth 3 only single lines are added, which ends the
    // recursion.
    if (depth > 2 || what < 6) {
      line(pick(kBodies));
      continue;
    }
    // Numbers start at 010, clear of the fixed 001 to 004 and 009 in kBodies.
    const std::string id = " (0" + std::to_string(10 + serial++) + ")";
    if (what == 6) {
      // The limit is pushed first and the start value second: f5, f0 and -DO ask for the indices 0
      // to 4.
      line("f" + std::to_string(std::uniform_int_distribution<int>(1, 12)(rng)));
      line("f0");
      line("-DO" + id);
      AddLines(rng, lines, serial, depth + 1);
      line("-LOOP" + id);
    } else if (what == 7) {
      line("-IF" + id);
      AddLines(rng, lines, serial, depth + 1);
      line("-ELSE" + id);
      AddLines(rng, lines, serial, depth + 1);
      line("-ENDIF" + id);
    } else if (what == 8) {
      line("-REPEAT" + id);
      AddLines(rng, lines, serial, depth + 1);
      line("-UNTIL" + id);
    } else {
      line("*SQ (0" + std::to_string(10 + serial++) + ")");
    }
  }
}

// Behind >END come the word SQ and the constant HALF, which the *SQ and cHALF lines refer to. An
// empty entry becomes a line of ten blanks, one more than the prefix width.
std::vector<std::string> RandomScript(std::mt19937& rng) {
  std::vector<std::string> lines = {std::string(kPrefixes[0]) + ">START"};
  int serial = 0;
  AddLines(rng, lines, serial, 0);
  for (const char* b : {">END", "", ":SQ", ".DUP", ".*", ";SQ", "#HALF=0.5"})
    lines.push_back(*b ? std::string(kPrefixes[0]) + b : std::string(10, ' '));
  return lines;
}

// Draws from its own generator, so two calls with the same seed prepare equal stacks whatever the
// caller has drawn in between.
void Start(Session& s, const std::vector<std::string>& lines, int seed, bool echoes) {
  std::mt19937 rng(seed);
  // One start in six may push up to 27 cells, the others at most 4, so both short and deep stacks
  // occur.
  const int deep = std::uniform_int_distribution<int>(0, 5)(rng) == 0 ? 27 : 4;
  for (int i = std::uniform_int_distribution<int>(0, deep)(rng); i > 0; --i) {
    s.calc.stack.StackPush();
    Cell c = CellInit();
    c.Re = std::uniform_int_distribution<int>(-3, 9)(rng);
    s.calc.stack.DataStack[0] = c;
  }
  for (int i = std::uniform_int_distribution<int>(0, 3)(rng); i > 0; --i) {
    Cell c = CellInit();
    c.Re = std::uniform_int_distribution<int>(0, 5)(rng);
    s.calc.stack.IPush(c);
  }
  if (echoes) s.app.printer.SetMode(PrintMode::CtrlP);
  s.calc.StackRefresh();
  // The lines must be in place before the click below, which starts the run.
  s.script.ScriptLines = lines;
  s.calc.controls.Find("SRUNbutton")->click();
}

TEST(QuickRun, RandomScriptsLeaveWhatTheirTickByTickRunLeaves) {
  std::mt19937 rng(20261215);
  int64_t steps = 0;
  constexpr int kRounds = 1000;
  for (int round = 0; round < kRounds; ++round) {
    const std::vector<std::string> lines = RandomScript(rng);
    const int seed = static_cast<int>(rng());
    const int ticks = std::uniform_int_distribution<int>(1, 400)(rng);
    const bool echoes = round % 5 == 0;
    Session whole, quick;
    Start(whole, lines, seed, echoes);
    Start(quick, lines, seed, echoes);
    // Stops early once the script leaves Run, while RunTicks gets the full number and has to stop
    // by itself at the same point.
    for (int t = 0; t < ticks && whole.calc.scriptStatus == ScriptStatus::Run; ++t)
      whole.script.IdleTimer1Timer();
    quick.script.RunTicks(ticks);
    const Seen a = Look(whole), b = Look(quick);
    steps += a.steps;
    if (a == b) continue;
    std::string script;
    for (const std::string& l : lines) script += l + "\n";
    // Stack and backup print as 1 when equal and 0 when not, since their raw bytes would be
    // unreadable.
    ADD_FAILURE() << "round " << round << ", " << ticks << " ticks, stack seed " << seed << "\n"
                  << script << "steps " << a.steps << " / " << b.steps << ", cursor " << a.cursor
                  << " / " << b.cursor << ", label2 '" << a.label2 << "' / '" << b.label2
                  << "', er '" << a.er << "' / '" << b.er << "', stack " << (a.stack == b.stack)
                  << ", backup " << (a.backup == b.backup) << ", dirty " << a.dirty << " / "
                  << b.dirty;
    // The first difference ends the test, so the report holds one script.
    break;
  }
  // The rounds must reach far into their scripts to be worth running.
  EXPECT_GT(steps, kRounds * 10);
}

// A run in slices (the window's "fast" run) ends as one run back to back.
TEST(QuickRun, SlicesOfARunAddUpToTheWholeRun) {
  // Adds the loop index to the starting 0. The limit 301 is not reached, so the sum is 1 + 2 + ...
  // + 300 = 300 * 301 / 2 = 45150.
  const std::vector<std::string> lines = {
      "d a!^    >START", "d a!^    f0",          "d a!^    f301",
      "d a!^    f1",     "d a!^    -DO (001)",   "d a!^    .I",
      "d a!^    .+",     "d a!^    -LOOP (001)", "d a!^    >END"};
  Session once, sliced;
  Start(once, lines, 1, false);
  Start(sliced, lines, 1, false);
  // Far more ticks than the 300 passes need. Slices of 7 don't match the loop's few lines, so the
  // cuts fall at changing places in it.
  once.script.RunTicks(100000);
  while (sliced.calc.scriptStatus == ScriptStatus::Run) sliced.script.RunTicks(7);
  // Pins the result itself, as two equally wrong runs would still compare equal.
  EXPECT_EQ(once.calc.stack.DataStack[0].Re, 45150);
  EXPECT_TRUE(Look(once) == Look(sliced));
}

// The step counter is 32 bits wide and wraps around without harm; the label
// shows every digit of a count that outgrows its seven places.
TEST(QuickRun, StepCountBeyondSevenDigitsShowsWhole) {
  const std::vector<std::string> lines = {"d a!^    >START", "d a!^    f1", "d a!^    .DUP",
                                          "d a!^    .DROP", "d a!^    >END"};
  // The script counts four steps. The number is right-aligned in seven places, so 9999994 fills
  // them without a blank; 2147483646 + 4 exceeds the 32-bit range and comes out as -2147483646.
  const struct {
    int32_t before;
    const char* label;
  } cases[] = {
      {0, "Execute      4"},
      {9'999'990, "Execute9999994"},
      {12'345'678, "Execute12345682"},
      {INT32_MAX - 1, "Execute-2147483646"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.label);
    Session s;
    Start(s, lines, 0, false);
    // Set after Start, so that the four steps count on from this value.
    s.script.StepCount = k.before;
    s.script.RunTicks(100);
    EXPECT_EQ(s.script.Label3(), k.label);
  }
}

}  // namespace
}  // namespace varnex
