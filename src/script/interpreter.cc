// The interpreter: one script line per step, the cursor as the only program
// counter, every link found again by searching the texts.
#include <algorithm>
#include <cmath>

#include "engine/complex_commands.h"
#include "eval/entryparse.h"
#include "script/script_engine.h"

namespace varnex {

namespace {

// Kinds up to this one leave the cursor where it is.
constexpr int kStaysMax = 4;

bool IsEndLine(std::string_view line) { return line.size() == 13 && Body(line) == ">END"; }

// The range of values taken as 64-bit integers, exact in both types.
constexpr int64_t kInt64Bound = 9200000000000000000;

// A value rounded to a 64-bit integer; false for NaN and values beyond the range.
bool ToInt64(Ext v, int64_t& out) {
  if (!(v > -static_cast<Ext>(kInt64Bound) && v < static_cast<Ext>(kInt64Bound))) return false;
  out = std::llround(v);
  return true;
}

int32_t SerialOf(Ext v) {
  if (!(v > -2e9L && v < 2e9L)) return 0;
  return static_cast<int32_t>(std::lround(v));
}

Cell RealCell(Ext v) {
  Cell c = CellInit();
  c.Re = v;
  return c;
}

}  // namespace

ScriptEngine::Executed ScriptEngine::ExecuteLine(int n) {
  int kind = fundef;
  KindName(fundef);
  c_.SetLabel2("");
  int next = ScriptCursor + 2;
  Sender button = nullptr;
  if (n < 1 || n > static_cast<int>(ScriptLines.size())) return {next, kind, button};
  const std::string& line = ScriptLines[n - 1];
  const char k = ApplyPrefix(line);
  const std::string_view rest = Rest(std::string_view(line).substr(0, kMaxText));

  switch (k) {
    case ' ':
      kind = fnum;
      if (c_.scriptStatus == ScriptStatus::Run) c_.SetScriptStatus(ScriptStatus::OneStep);
      c_.SetEntryText(std::string(rest));
      c_.host.Focus("ENTRYComboBox");
      c_.SetLabel2(" enter expr.");
      next = ScriptCursor + 1;
      break;
    case '.': {
      kind = fcmd;
      std::string_view name = rest;
      while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
      while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
      const Command* cmd = std::find(name.begin(), name.end(), '\t') == name.end()
                               ? LineCommand(static_cast<std::size_t>(n - 1), name)
                               : c_.FindCommand(std::string(name));
      if (cmd) {
        c_.SetLabel2(".", CaptionOf(*cmd, c_.Hyper()));
        button = cmd;
        // The window, not the button, is the sender of a script's command.
        c_.Execute(*cmd, nullptr);
      }
      break;
    }
    case '(':
      kind = fcomment;
      c_.host.Focus("ENTRYComboBox");
      break;
    case '>':
      kind = flabel;
      if (ScriptCursor >= 0 && ScriptCursor < static_cast<int>(ScriptLines.size()) &&
          IsEndLine(ScriptLines[ScriptCursor])) {
        c_.SetScriptStatus(ScriptStatus::Stop);
        next = ScriptCursor + 1;
      }
      break;
    case '-':
      ControlLine(line, kind, next);
      break;
    case 'J': {
      const int p = FindPartner(line, kind);
      kind = fjmp;
      next = p > 1 ? p : ScriptCursor + 2;
      break;
    }
    case '*': {
      kind = fcall;
      c_.SetLabel2(Body(line));
      const auto [p, serial] = FindWord(line);
      if (p > 0) {
        c_.stack.IPush(RealCell(PrefixFlags(line)));
        c_.stack.IPush(RealCell(serial));
        next = p - 1;
      }
      break;
    }
    case ':':
      kind = fword;
      break;
    case ';':
      Return(line, kind, next);
      break;
    case 'f': {
      kind = ffix;
      Cell c = CellInit();
      ParseEntry(rest, c, c_.Eval());
      c.Kind = kindKart;
      if (c.ReValid) {
        c_.stack.StackPush();
        c_.stack.DataStack[0] = c;
      }
      c_.SetLabel2("f", rest);
      break;
    }
    case 'c':
      kind = fcconst;
      ConstantLookup(rest);
      break;
    default:
      break;
  }
  KindName(kind);
  return {next, kind, button};
}

const Command* ScriptEngine::LineCommand(std::size_t i, std::string_view caption) {
  const bool hyper = c_.Hyper();
  const std::size_t rows = c_.commands.Rows().size();
  if (commandMemo_.size() <= i) commandMemo_.resize(ScriptLines.size());
  CommandMemo& m = commandMemo_[i];
  if (m.rows != rows || m.hyper != hyper || m.caption != caption) {
    m.caption.assign(caption);
    m.hyper = hyper;
    m.rows = rows;
    m.cmd = c_.commands.Find(caption, hyper);
  }
  return m.cmd;
}

void ScriptEngine::ControlLine(std::string_view line, int& kind, int& next) {
  const int p = FindPartner(line, kind);
  const int here = ScriptCursor + 2;
  switch (kind) {
    case fhalt:
      c_.SetScriptStatus(ScriptStatus::Stop);
      c_.SetLabel2("-HALT");
      next = ScriptCursor + 1;
      break;
    case fif: {
      const bool yes = PositiveTest(c_);
      const bool j = c_.JCheckbox;
      c_.stack.StackDrop();
      if (j) c_.stack.StackDrop();
      c_.SetLabel2(std::string(yes ? "true" : "false") + (j ? " -IF j" : " -IF"));
      next = yes ? here : p;
      break;
    }
    case felse:
      c_.SetLabel2("-ELSE");
      next = p;
      break;
    case fendif:
      c_.SetLabel2("-ENDIF");
      break;
    case fwhile:
      if (PositiveTest(c_)) {
        c_.SetLabel2("-WHILE >0");
      } else {
        c_.stack.StackDrop();
        c_.SetLabel2("-WHILE <=0");
        next = p;
      }
      break;
    case fendwhile:
      c_.SetLabel2("-ENDWHILE");
      next = p;
      break;
    case frepeat:
      c_.SetLabel2("-REPEAT");
      break;
    case funtil:
      if (PositiveTest(c_)) {
        c_.SetLabel2("-UNTIL <=0");
      } else {
        c_.SetLabel2("-UNTIL >0");
        next = p;
      }
      break;
    case fdo: {
      for (Cell* s : {&c_.stack.DataStack[0], &c_.stack.DataStack[1]}) {
        s->ReValid = true;
        s->ImValid = false;
      }
      c_.stack.IPush(c_.stack.DataStack[1]);
      c_.stack.IPush(c_.stack.DataStack[0]);
      c_.stack.StackDrop();
      c_.stack.StackDrop();
      c_.SetLabel2("-DO");
      break;
    }
    case floop: {
      Cell& index = c_.stack.IStack[0];
      const Ext limit = c_.stack.IStack[1].Re;
      int64_t i = 0, l = 0;
      // An index or limit that is no 64-bit integer ends the loop. Every
      // 64-bit integer is exact in the extended format, so the integers of the
      // last iteration stand for values equal to them.
      bool again = index.Re == static_cast<Ext>(loopIndex_) ? (i = loopIndex_, true)
                                                            : ToInt64(std::trunc(index.Re), i);
      again = again && i < INT64_MAX;
      if (again) {
        ++i;
        index.Re = static_cast<Ext>(i);
        if (i > -kInt64Bound && i < kInt64Bound) loopIndex_ = i;
        if (limit == static_cast<Ext>(loopLimit_)) {
          l = loopLimit_;
        } else if (ToInt64(limit, l)) {
          loopLimit_ = l;
        } else {
          again = false;
        }
        again = again && i > -kInt64Bound && i < kInt64Bound && i < l;
      }
      if (again) {
        next = p;
      } else {
        Cell dropped;
        c_.stack.IPop(dropped);
        c_.stack.IPop(dropped);
      }
      c_.SetLabel2("-LOOP");
      break;
    }
    default:
      break;
  }
}

void ScriptEngine::Return(std::string_view line, int& kind, int& next) {
  Cell top;
  if (!c_.stack.IPop(top)) return;
  std::string call(Body(line));
  if (call.empty()) call = ";";
  call += " (" + SerialText(SerialOf(top.Re)) + ")";
  call[0] = '*';
  Cell flags;
  c_.stack.IPop(flags);
  kind = fret;
  next = FindLine(call).first + 2;
  c_.SetLabel2(call + IntText4(next));
}

void ScriptEngine::ConstantLookup(std::string_view name) {
  const std::string s = "#" + std::string(name) + "=";
  c_.SetLabel2("\"" + s + "\"");
  std::string_view value;
  for (int i = static_cast<int>(ScriptLines.size()) - 1; i >= 3; --i) {
    const std::string_view body = Body(std::string_view(ScriptLines[i]).substr(0, kMaxText));
    if (body.starts_with(s)) {
      value = body.substr(s.size());
      break;
    }
  }
  if (value.empty()) {
    c_.SetScriptStatus(ScriptStatus::Stop);
    c_.host.Message("const \"" + s + " not found");
    return;
  }
  Cell c = CellInit();
  ParseEntry(value, c, c_.Eval());
  if (!c.ReValid) return;
  c_.stack.StackPush();
  c_.stack.DataStack[0] = c;
  c_.StackRefresh();
}

void ScriptEngine::ScriptStep() {
  const ScriptStatus before = c_.scriptStatus;
  const bool executes = before == ScriptStatus::OneStep || before == ScriptStatus::Run;
  bool outside = false;
  int next = 0;
  if (!executes) {
    ShowLineInfo();
  } else {
    // The labels of the line about to run are composed only when read.
    infoAt_ = ScriptCursor;
    infoStale_ = true;
    const int count = static_cast<int>(ScriptLines.size());
    if (ScriptCursor < 0 || ScriptCursor >= count) {
      outside = true;
      next = ScriptCursor + 1;
    } else {
      const Executed ex = ExecuteLine(ScriptCursor + 1);
      if (ex.kind > kStaysMax) {
        if (ex.next < 1 || ex.next > count) {
          outside = true;
          next = ex.next;
        } else {
          ScriptCursor = ex.next - 1;
        }
        if (before == ScriptStatus::OneStep) c_.SetScriptStatus(ScriptStatus::OneStep);
      }
    }
    Changed();
  }
  c_.StackRefresh();
  if (outside) {
    // The list has no such line: the run stops where it was.
    c_.SetScriptStatus(ScriptStatus::Stop);
    c_.SetError("line" + IntText7(next) + " is outside the script, stopped");
  }
}

void ScriptEngine::SRUNbuttonClick() {
  if (ScriptLines.size() < 3) return;
  c_.SetScriptStatus(ScriptStatus::Run);
  ScriptCursor = 1;
  IdleTimer1Interval = TimerInterval();
  Changed();
  ShowLineInfo();
}

void ScriptEngine::SSLOWbuttonClick() {
  if (ScriptLines.size() <= 2) return;
  if (EnclosingSection().first != ">START") {
    c_.host.Message("you are not in the >START >END main program! take care");
    c_.SetScriptStatus(ScriptStatus::OneStep);
  } else {
    c_.SetScriptStatus(ScriptStatus::Run);
    IdleTimer1Interval = TimerInterval();
  }
  ShowLineInfo();
}

void ScriptEngine::SSTEPbuttonClick() {
  if (ScriptLines.size() < 2) return;
  // From the last line, or from no line, the steps start again behind ">START".
  if (ScriptCursor < 0 || ScriptCursor >= static_cast<int>(ScriptLines.size()) - 1)
    ScriptCursor = 1;
  c_.SetScriptStatus(ScriptStatus::OneStep);
  Changed();
  SCRIPTlistboxbalken(true);
}

void ScriptEngine::SSTOPbuttonClick() { c_.SetScriptStatus(ScriptStatus::Stop); }

void ScriptEngine::IdleTimer1Timer() {
  if (c_.scriptStatus == ScriptStatus::Run) {
    IdleTimer1Interval = TimerInterval();
    ++StepCount;
    ScriptStep();
  }
  if (label3Count_ != StepCount) {
    label3Count_ = StepCount;
    c_.MarkDirty(rLabels);
  }
}

void ScriptEngine::SCRIPTlistboxbalken(bool byUser) {
  if (byUser) {
    ++StepCount;
    ScriptStep();
    const ScriptStatus s = c_.scriptStatus;
    if ((s != ScriptStatus::Run && s != ScriptStatus::OneStep) || ScriptLines.size() < 3) return;
    if (ScriptCursor >= 0 && ScriptCursor < static_cast<int>(ScriptLines.size()) &&
        KindChar(ScriptLines[ScriptCursor]) == ' ') {
      c_.SetEntryText(std::string(Rest(ScriptLines[ScriptCursor])));
      return;
    }
  }
  label3Count_ = StepCount;
  c_.MarkDirty(rLabels);
}

}  // namespace varnex
