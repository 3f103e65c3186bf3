// The one interpreter: a run back to back (the shell's and the "fast" run)
// loops over the same step as the timer's ticks. Random scripts built from the
// command table itself (every caption in each caption mode, RESTORE included)
// and the script words, stopped after a random number of ticks, must leave
// everything exactly as the same run tick by tick.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "support/fake_host.h"

namespace varnex {
namespace {

struct Session {
  FakeHost host;
  App app{host};
  Calculator& calc = app.calc;
  ScriptEngine& script = app.script;
};

std::string Bits(const Cell& c) {
  char b[24];
  std::memcpy(b, &c.Re, 10);
  std::memcpy(b + 10, &c.Im, 10);
  b[20] = static_cast<char>(c.ReValid);
  b[21] = static_cast<char>(c.ImValid);
  b[22] = static_cast<char>(c.Kind);
  b[23] = 0;
  return std::string(b, 23);
}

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

  bool operator==(const Seen&) const = default;
};

Seen Look(Session& s) {
  Calculator& c = s.calc;
  Seen v;
  v.stack = Cells(c.stack.DataStack);
  v.backup = Cells(c.stack.BackupStack());
  v.istack = Cells(c.stack.IStack);
  v.depth = c.stack.StackDepth;
  v.backupDepth = c.stack.BackupDepth();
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

const char* const kPrefixes[] = {"d a!^    ", "d a!^    ", "d j!^    ", "p a!^    ",
                                 "h a!^    ", "d a_^    ", "  a!^    ", "d a!d    "};
// The words of the script language that are no command captions.
const char* const kWords[] = {"f1",    "f2.5", "f0",    "f-3",   "cHALF",   "cNONE",  ">B",
                              "JMP A", ">A",   "(note", "-HALT", ".nosuch", "f1E4000"};

// Every command the caption search finds: its caption in each caption mode
// ("h" or not), with a prefix of that mode.
struct CommandLine {
  const Command* row;
  bool hyper;
};
std::vector<CommandLine> Commands(const Calculator& c) {
  std::vector<CommandLine> out;
  for (const Command& row : c.commands.Rows()) {
    if (row.group < 1 || row.group > 6) continue;
    out.push_back({&row, false});
    if (row.hypCaption) out.push_back({&row, true});
  }
  return out;
}

struct Builder {
  std::mt19937& rng;
  const std::vector<CommandLine>& commands;
  std::vector<std::string> lines;
  std::set<const Command*> used;
  int serial = 0;

  std::string Prefix(bool hyper) {
    for (;;) {
      const std::string p =
          kPrefixes[std::uniform_int_distribution<std::size_t>(0, std::size(kPrefixes) - 1)(rng)];
      if ((p[0] == 'h') == hyper) return p;
    }
  }
  void Line(const std::string& body) { lines.push_back(Prefix(false) + body); }
  void AddCommand() {
    const CommandLine& k =
        commands[std::uniform_int_distribution<std::size_t>(0, commands.size() - 1)(rng)];
    lines.push_back(Prefix(k.hyper) + "." + CaptionOf(*k.row, k.hyper));
    used.insert(k.row);
  }
  // Random lines, and blocks of loops and branches that pair up, so that runs
  // go on for a while.
  void Add(int depth) {
    const int n = std::uniform_int_distribution<int>(1, 8)(rng);
    for (int i = 0; i < n; ++i) {
      const int what = std::uniform_int_distribution<int>(0, 11)(rng);
      if (depth > 2 || what < 5) {
        AddCommand();
        continue;
      }
      if (what < 8) {
        Line(kWords[std::uniform_int_distribution<std::size_t>(0, std::size(kWords) - 1)(rng)]);
        continue;
      }
      const std::string id = " (0" + std::to_string(10 + serial++) + ")";
      if (what == 8) {
        Line("f" + std::to_string(std::uniform_int_distribution<int>(1, 12)(rng)));
        Line("f0");
        Line("-DO" + id);
        Add(depth + 1);
        Line("-LOOP" + id);
      } else if (what == 9) {
        Line("-IF" + id);
        Add(depth + 1);
        Line("-ELSE" + id);
        Add(depth + 1);
        Line("-ENDIF" + id);
      } else if (what == 10) {
        Line("-REPEAT" + id);
        Add(depth + 1);
        Line("-UNTIL" + id);
      } else {
        Line("*SQ (0" + std::to_string(10 + serial++) + ")");
      }
    }
  }
  std::vector<std::string> Script() {
    lines = {std::string(kPrefixes[0]) + ">START"};
    Add(0);
    for (const char* b : {">END", "", ":SQ", ".DUP", ".*", ";SQ", "#HALF=0.5"})
      lines.push_back(*b ? std::string(kPrefixes[0]) + b : std::string(10, ' '));
    return lines;
  }
};

void Start(Session& s, const std::vector<std::string>& lines, int seed, bool echoes) {
  std::mt19937 rng(seed);
  const int deep = std::uniform_int_distribution<int>(0, 5)(rng) == 0 ? 27 : 4;
  for (int i = std::uniform_int_distribution<int>(0, deep)(rng); i > 0; --i) {
    Cell c = CellInit();
    c.Re = std::uniform_int_distribution<int>(-3, 9)(rng);
    s.calc.stack.PushValue(c);
  }
  for (int i = std::uniform_int_distribution<int>(0, 3)(rng); i > 0; --i) {
    Cell c = CellInit();
    c.Re = std::uniform_int_distribution<int>(0, 5)(rng);
    s.calc.stack.IPush(c);
  }
  if (echoes) s.app.printer.SetMode(PrintMode::CtrlP);
  s.calc.StackRefresh();
  s.script.SetLines(lines);
  s.calc.controls.Find("SRUNbutton")->click();
}

// Each command line of a script finds its command in the modes its prefix sets.
void ExpectEveryLineFindsItsCommand(Session& s, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const std::string_view body = Body(line);
    if (body.empty() || body[0] != '.' || body == ".nosuch") continue;
    s.calc.SetAngleMode(line[0] == 'h' ? AngleMode::Hyper : AngleMode::Deg);
    const Command* found = s.calc.FindCommand(std::string(body.substr(1)));
    ASSERT_NE(found, nullptr) << line;
    EXPECT_EQ(std::string(CaptionOf(*found, s.calc.Hyper())), std::string(body.substr(1))) << line;
  }
}

TEST(OneStep, RandomScriptsOfEveryCommandRunBackToBackAsTickByTick) {
  std::mt19937 rng(20261215);
  int64_t steps = 0;
  constexpr int kRounds = 1000;
  Session probe;
  const std::vector<CommandLine> commands = Commands(probe.calc);
  Builder build{rng, commands, {}, {}};
  for (int round = 0; round < kRounds; ++round) {
    const std::vector<std::string> lines = build.Script();
    if (round < 50) ExpectEveryLineFindsItsCommand(probe, lines);
    const int seed = static_cast<int>(rng());
    const int ticks = std::uniform_int_distribution<int>(1, 400)(rng);
    const bool echoes = round % 5 == 0;
    Session byTick, backToBack;
    Start(byTick, lines, seed, echoes);
    Start(backToBack, lines, seed, echoes);
    for (int t = 0; t < ticks && byTick.calc.scriptStatus == ScriptStatus::Run; ++t)
      byTick.script.IdleTimer1Timer();
    backToBack.script.RunTicks(ticks);
    const Seen a = Look(byTick), b = Look(backToBack);
    steps += a.steps;
    if (a == b) continue;
    std::string script;
    for (const std::string& l : lines) script += l + "\n";
    ADD_FAILURE() << "round " << round << ", " << ticks << " ticks, stack seed " << seed << "\n"
                  << script << "steps " << a.steps << " / " << b.steps << ", cursor " << a.cursor
                  << " / " << b.cursor << ", label2 '" << a.label2 << "' / '" << b.label2
                  << "', er '" << a.er << "' / '" << b.er << "', stack " << (a.stack == b.stack)
                  << ", backup " << (a.backup == b.backup) << ", dirty " << a.dirty << " / "
                  << b.dirty;
    break;
  }
  // Every command of the table took part, and the rounds reached far into their scripts.
  for (const CommandLine& k : commands) EXPECT_TRUE(build.used.count(k.row)) << k.row->component;
  EXPECT_TRUE(build.used.count(probe.calc.commands.ByComponent("RESTOREbutton")));
  EXPECT_GT(steps, kRounds * 10);
}

// A run in slices (the window's "fast" run) ends as one run back to back.
TEST(OneStep, SlicesOfARunAddUpToTheWholeRun) {
  const std::vector<std::string> lines = {
      "d a!^    >START", "d a!^    f0",          "d a!^    f301",
      "d a!^    f1",     "d a!^    -DO (001)",   "d a!^    .I",
      "d a!^    .+",     "d a!^    -LOOP (001)", "d a!^    >END"};
  Session once, sliced;
  Start(once, lines, 1, false);
  Start(sliced, lines, 1, false);
  once.script.RunTicks(100000);
  while (sliced.calc.scriptStatus == ScriptStatus::Run) sliced.script.RunTicks(7);
  EXPECT_EQ(once.calc.stack.DataStack[0].Re, 45150);
  EXPECT_TRUE(Look(once) == Look(sliced));
}

// The step counter is 32 bits wide and wraps around without harm; the label
// shows every digit of a count that outgrows its seven places, one blank
// apart from the word.
TEST(OneStep, StepCountBeyondSevenDigitsShowsWhole) {
  const std::vector<std::string> lines = {"d a!^    >START", "d a!^    f1", "d a!^    .DUP",
                                          "d a!^    .DROP", "d a!^    >END"};
  const struct {
    int32_t before;
    const char* label;
  } cases[] = {
      {0, "Execute      4"},
      {9'999'990, "Execute 9999994"},
      {12'345'678, "Execute 12345682"},
      {INT32_MAX - 1, "Execute -2147483646"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.label);
    Session s;
    Start(s, lines, 0, false);
    s.script.StepCount = k.before;
    s.script.RunTicks(100);
    EXPECT_EQ(s.script.Label3(), k.label);
  }
}

}  // namespace
}  // namespace varnex
