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

// Only digits with at most one point: a number that reads the same whatever
// the context of the evaluation.
bool PlainNumber(std::string_view text) {
  int points = 0, digits = 0;
  for (char ch : text) {
    if (ch == '.') {
      ++points;
    } else if (ch >= '0' && ch <= '9') {
      ++digits;
    } else {
      return false;
    }
  }
  return digits > 0 && points <= 1;
}

std::string_view Trimmed(std::string_view name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  return name;
}

const std::string kTrueIf = "true -IF", kFalseIf = "false -IF", kTrueIfJ = "true -IF j",
                  kFalseIfJ = "false -IF j", kHalt = "-HALT", kElse = "-ELSE", kEndif = "-ENDIF",
                  kWhileYes = "-WHILE >0", kWhileNo = "-WHILE <=0", kEndwhile = "-ENDWHILE",
                  kRepeat = "-REPEAT", kUntilYes = "-UNTIL <=0", kUntilNo = "-UNTIL >0",
                  kDo = "-DO", kLoop = "-LOOP", kEnterExpr = " enter expr.", kNoLabel;

}  // namespace

void ScriptEngine::SyncCompiled(bool full) {
  bool same = compiled_.size() == ScriptLines.size() && compiledData_ == ScriptLines.data() &&
              compiledRows_ == c_.commands.Rows().size();
  for (std::size_t i = 0; same && full && i < ScriptLines.size(); ++i)
    same = compiled_[i].text == ScriptLines[i];
  if (same) return;
  compiled_.clear();
  compiled_.resize(ScriptLines.size());
  for (std::size_t i = 0; i < ScriptLines.size(); ++i) compiled_[i].text = ScriptLines[i];
  compiledData_ = ScriptLines.data();
  compiledRows_ = c_.commands.Rows().size();
}

ScriptEngine::CompiledLine& ScriptEngine::Compiled(int index) {
  // Lines inserted or removed by a command of the run; texts and the command
  // table are compared when each step, tick or slice begins.
  if (compiled_.size() != ScriptLines.size() || compiledData_ != ScriptLines.data())
    SyncCompiled(false);
  CompiledLine& cl = compiled_[index];
  if (!cl.resolved) Resolve(index, cl);
  return cl;
}

void ScriptEngine::Resolve(int index, CompiledLine& cl) {
  cl.resolved = true;
  const std::string& line = cl.text;
  const auto at = [&](std::size_t i) { return i < line.size() ? line[i] : ' '; };
  cl.angle = at(0);
  cl.j = at(2) == 'j';
  cl.store = at(3) == '!';
  cl.dropAfter = at(4) == 'd';
  cl.boxes = ModeBoxes(cl.j, cl.store, cl.dropAfter);
  if (cl.angle == 'd') cl.angleMode = static_cast<int>(AngleMode::Deg);
  if (cl.angle == 'p') cl.angleMode = static_cast<int>(AngleMode::Pi);
  if (cl.angle == 'h') cl.angleMode = static_cast<int>(AngleMode::Hyper);
  cl.k = KindChar(line);
  const std::string_view rest = Rest(std::string_view(line).substr(0, kMaxText));
  // FindPartner shows its target on Label2 and the kind: the step's own
  // texts are restored around the search.
  const std::string label2 = c_.Label2;
  const int shownKind = forthKind_;
  switch (cl.k) {
    case '.': {
      const std::string_view name = Trimmed(rest);
      const std::string key =
          name.find('\t') == std::string_view::npos ? std::string(name) : TrimBlanks(name);
      for (int h = 0; h < 2; ++h) {
        cl.cmd[h] = c_.commands.Find(key, h == 1);
        if (cl.cmd[h]) cl.label[h].assign(".").append(CaptionOf(*cl.cmd[h], h == 1));
      }
      break;
    }
    case '-':
    case 'J':
      cl.kind = fundef;
      cl.target = FindPartner(line, cl.kind);
      cl.label[0] = c_.Label2;
      break;
    case '*': {
      cl.label[0].assign(Body(line));
      const auto [p, serial] = FindWord(line);
      cl.target = p;
      cl.serial = serial;
      cl.flags = PrefixFlags(line);
      cl.returnLabel =
          std::string(Body(std::string_view(line).substr(0, kMaxText))) + IntText4(index + 2);
      break;
    }
    case 'f':
      cl.label[0].assign("f").append(rest);
      cl.valueText.assign(rest);
      break;
    case 'c': {
      const std::string s = "#" + std::string(rest) + "=";
      cl.label[0] = "\"" + s + "\"";
      for (int i = static_cast<int>(ScriptLines.size()) - 1; i >= 3; --i) {
        const std::string_view body = Body(std::string_view(ScriptLines[i]).substr(0, kMaxText));
        if (body.starts_with(s)) {
          cl.valueText.assign(body.substr(s.size()));
          break;
        }
      }
      cl.label[1] = "const \"" + s + " not found";
      break;
    }
    default:
      break;
  }
  if ((cl.k == 'f' || cl.k == 'c') && PlainNumber(cl.valueText)) {
    cl.value = CellInit();
    ParseEntry(cl.valueText, cl.value, c_.Eval());
    cl.valueKnown = true;
  }
  c_.SetLabel2(label2);
  forthKind_ = shownKind;

  const bool pushes = cl.valueKnown && cl.value.ReValid;
  switch (cl.k) {
    case '.':
      for (int h = 0; h < 2; ++h) cl.quickCmd[h] = cl.cmd[h] && Calculator::Deferrable(*cl.cmd[h]);
      cl.quick = Quick::Command;
      break;
    case '-':
      // HALT and lines without a known partner kind take the whole step.
      if (cl.kind >= fif && cl.kind <= floop) cl.quick = Quick::Control;
      break;
    case 'J':
      cl.quick = Quick::Jump;
      break;
    case '*':
      cl.quick = Quick::Call;
      break;
    case ':':
      cl.quick = Quick::Word;
      break;
    case ';':
      cl.quick = Quick::Return;
      break;
    case '>':
      if (!IsEndLine(line)) cl.quick = Quick::Label;
      break;
    case 'f':
      if (pushes) cl.quick = Quick::Fixed;
      break;
    case 'c':
      if (pushes && !cl.valueText.empty()) cl.quick = Quick::Constant;
      break;
    default:
      break;
  }
  cl.quickModes = QuickModes(cl);
}

ScriptEngine::Executed ScriptEngine::ExecuteLine(int n) {
  int kind = fundef;
  int next = ScriptCursor + 2;
  Sender button = nullptr;
  if (n < 1 || n > static_cast<int>(ScriptLines.size())) {
    KindName(fundef);
    c_.SetLabel2("");
    return {next, kind, button};
  }
  CompiledLine& cl = Compiled(n - 1);
  // The recorded modes come back first; a radio button already checked fires no change.
  AngleMode mode = c_.angleMode;
  if (cl.angle == 'd') mode = AngleMode::Deg;
  if (cl.angle == 'p') mode = AngleMode::Pi;
  if (cl.angle == 'h') mode = AngleMode::Hyper;
  if (mode != c_.angleMode) c_.SetAngleMode(mode);
  if (cl.j != c_.JCheckbox || cl.store != c_.STOREDROPCheckBox ||
      cl.dropAfter != c_.DROPAFTERcheckbox) {
    c_.SetJCheckbox(cl.j);
    c_.SetSTOREDROPCheckBox(cl.store);
    c_.SetDROPAFTERcheckbox(cl.dropAfter);
  }

  switch (cl.k) {
    case ' ': {
      kind = fnum;
      c_.SetLabel2("");
      if (c_.scriptStatus == ScriptStatus::Run) c_.SetScriptStatus(ScriptStatus::OneStep);
      c_.SetEntryText(std::string(Rest(std::string_view(cl.text).substr(0, kMaxText))));
      c_.host.Focus("ENTRYComboBox");
      c_.SetLabel2(kEnterExpr);
      next = ScriptCursor + 1;
      break;
    }
    case '.':
      kind = fcmd;
      RunCommand(cl, button);
      break;
    case '(':
      kind = fcomment;
      c_.SetLabel2("");
      c_.host.Focus("ENTRYComboBox");
      break;
    case '>':
      kind = flabel;
      c_.SetLabel2("");
      if (ScriptCursor >= 0 && ScriptCursor < static_cast<int>(ScriptLines.size()) &&
          IsEndLine(ScriptLines[ScriptCursor])) {
        c_.SetScriptStatus(ScriptStatus::Stop);
        next = ScriptCursor + 1;
      }
      break;
    case '-':
      c_.SetLabel2(ControlLine(cl, kind, next));
      break;
    case 'J':
      kind = fjmp;
      c_.SetLabel2(cl.label[0]);
      next = cl.target > 1 ? cl.target : ScriptCursor + 2;
      break;
    case '*':
      kind = fcall;
      c_.SetLabel2(cl.label[0]);
      CallLine(cl, next);
      break;
    case ':':
      kind = fword;
      c_.SetLabel2("");
      break;
    case ';':
      c_.SetLabel2(ReturnLine(cl, kind, next));
      break;
    case 'f': {
      kind = ffix;
      Cell c = cl.value;
      if (!cl.valueKnown) {
        c = CellInit();
        ParseEntry(cl.valueText, c, c_.Eval());
      }
      if (c.ReValid) PushFixed(c);
      c_.SetLabel2(cl.label[0]);
      break;
    }
    case 'c':
      kind = fcconst;
      ConstantLine(cl);
      break;
    default:
      c_.SetLabel2("");
      break;
  }
  KindName(kind);
  return {next, kind, button};
}

void ScriptEngine::RunCommand(CompiledLine& cl, Sender& button) {
  const int h = c_.Hyper() ? 1 : 0;
  const Command* cmd = cl.cmd[h];
  if (!cmd) {
    c_.SetLabel2("");
    return;
  }
  c_.SetLabel2(cl.label[h]);
  button = cmd;
  // A command that relabels a selected cell may reach below the known tail.
  if (c_.StackViewSelected >= c_.stack.TailStart()) c_.stack.EndKnownTail();
  // The window, not the button, is the sender of a script's command.
  c_.Execute(*cmd, nullptr);
}

void ScriptEngine::CallLine(const CompiledLine& cl, int& next) {
  if (cl.target <= 0) return;
  c_.stack.IPush(RealCell(cl.flags));
  c_.stack.IPush(RealCell(cl.serial));
  next = cl.target - 1;
}

void ScriptEngine::PushCell(const Cell& c) {
  c_.stack.SettleBackup();
  c_.stack.StackPush();
  c_.stack.DataStack[0] = c;
}

void ScriptEngine::PushFixed(Cell c) {
  c.Kind = kindKart;
  PushCell(c);
}

const std::string& ScriptEngine::ControlLine(const CompiledLine& cl, int& kind, int& next) {
  const int p = cl.target;
  const int here = next;  // the line after this one
  kind = cl.kind;
  switch (kind) {
    case fhalt:
      c_.SetScriptStatus(ScriptStatus::Stop);
      next = here - 1;
      return kHalt;
    case fif: {
      c_.stack.SettleBackup();
      const bool yes = PositiveTest(c_);
      const bool j = c_.JCheckbox;
      c_.stack.StackDrop();
      if (j) c_.stack.StackDrop();
      next = yes ? here : p;
      return yes ? (j ? kTrueIfJ : kTrueIf) : (j ? kFalseIfJ : kFalseIf);
    }
    case felse:
      next = p;
      return kElse;
    case fendif:
      return kEndif;
    case fwhile:
      if (PositiveTest(c_)) return kWhileYes;
      c_.stack.SettleBackup();
      c_.stack.StackDrop();
      next = p;
      return kWhileNo;
    case fendwhile:
      next = p;
      return kEndwhile;
    case frepeat:
      return kRepeat;
    case funtil:
      if (PositiveTest(c_)) return kUntilYes;
      next = p;
      return kUntilNo;
    case fdo: {
      c_.stack.SettleBackup();
      for (Cell* s : {&c_.stack.DataStack[0], &c_.stack.DataStack[1]}) {
        s->ReValid = true;
        s->ImValid = false;
      }
      c_.stack.IPush(c_.stack.DataStack[1]);
      c_.stack.IPush(c_.stack.DataStack[0]);
      c_.stack.StackDrop();
      c_.stack.StackDrop();
      return kDo;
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
      return kLoop;
    }
    default:
      // Label2 keeps the target text that the search showed.
      return cl.label[0];
  }
}

const std::string& ScriptEngine::ReturnLine(CompiledLine& cl, int& kind, int& next) {
  const std::string& line = cl.text;
  Cell top;
  if (!c_.stack.IPop(top)) return kNoLabel;
  const int32_t serial = SerialOf(top.Re);
  const std::string digits = SerialText(serial);
  Cell flags;
  c_.stack.IPop(flags);
  kind = fret;
  // The call line: the first whose text from position 10 is the word's name
  // behind "*" and the serial in parentheses.
  std::string_view name = Body(line);
  if (name.empty()) name = ";";
  name.remove_prefix(1);
  const auto isCall = [&](int i) {
    const std::string_view b = Body(std::string_view(ScriptLines[i]).substr(0, kMaxText));
    return b.size() == name.size() + 7 && b[0] == '*' && b.substr(1, name.size()) == name &&
           b.substr(name.size() + 1, 2) == " (" && b.substr(name.size() + 3, 3) == digits &&
           b.back() == ')';
  };
  const int count = static_cast<int>(ScriptLines.size());
  int found = -1;
  if (count > 2) {
    if (cl.lastSerial == serial && isCall(cl.lastCall)) {
      found = cl.lastCall;
    } else {
      for (int i = 0; i < count && found < 0; ++i)
        if (isCall(i)) found = i;
    }
  }
  if (found >= 0) {
    cl.lastSerial = serial;
    cl.lastCall = found;
  }
  next = (found > 0 ? found : 0) + 2;
  if (found > 0) return Compiled(found).returnLabel;
  returnMiss_ = "*" + std::string(name) + " (" + digits + ")" + IntText4(next);
  return returnMiss_;
}

void ScriptEngine::ConstantLine(CompiledLine& cl) {
  c_.SetLabel2(cl.label[0]);
  if (cl.valueText.empty()) {
    // The message box may let the user act before the run ends.
    c_.stack.EndKnownTail();
    c_.SetScriptStatus(ScriptStatus::Stop);
    c_.host.Message(cl.label[1]);
    return;
  }
  Cell c = cl.value;
  if (!cl.valueKnown) {
    c = CellInit();
    ParseEntry(cl.valueText, c, c_.Eval());
  }
  if (!c.ReValid) return;
  PushCell(c);
  c_.StackRefresh();
}

void ScriptEngine::ScriptStep() {
  // Between two steps anything may have edited the lines.
  SyncCompiled(true);
  StepOnce();
}

void ScriptEngine::StepOnce() {
  const ScriptStatus before = c_.scriptStatus;
  const bool executes = before == ScriptStatus::OneStep || before == ScriptStatus::Run;
  bool outside = false;
  bool refreshed = false;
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
      const uint64_t refreshes = c_.Refreshes();
      const Executed ex = ExecuteLine(ScriptCursor + 1);
      // A command that ended with its own refresh leaves nothing for a second one.
      refreshed = before == ScriptStatus::Run && c_.Refreshes() != refreshes && c_.RefreshCurrent();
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
  if (!refreshed) c_.StackRefresh();
  if (outside) StopOutside(next);
}

void ScriptEngine::StopOutside(int next) {
  // The list has no such line: the run stops where it was.
  c_.SetScriptStatus(ScriptStatus::Stop);
  c_.SetError("line" + IntText7(next) + " is outside the script, stopped");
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
  // Between two ticks anything may have edited the lines.
  SyncCompiled(true);
  Tick();
}

void ScriptEngine::Tick() {
  if (c_.scriptStatus == ScriptStatus::Run) {
    IdleTimer1Interval = TimerInterval();
    CountSteps(1);
    StepOnce();
  }
  if (label3Count_ != StepCount) {
    label3Count_ = StepCount;
    c_.MarkDirty(rLabels);
  }
}

int64_t ScriptEngine::RunTicks(int64_t limit, std::chrono::steady_clock::time_point deadline) {
  SyncCompiled(true);
  // Nothing but the script's own commands touches the stack until this returns.
  struct KnownTail {
    StackMachine& s;
    explicit KnownTail(StackMachine& m) : s(m) { s.BeginKnownTail(); }
    ~KnownTail() { s.EndKnownTail(); }
  } tail(c_.stack);
  int64_t ticks = 0;
  while (ticks < limit && c_.scriptStatus == ScriptStatus::Run && !TimeIsUp(ticks, deadline)) {
    const int64_t before = ticks;
    QuickTicks(ticks, limit, deadline);
    if (ticks != before) continue;
    // The line under the cursor needs the whole step.
    Settle();
    Tick();
    ++ticks;
  }
  Settle();
  return ticks;
}

bool ScriptEngine::TimeIsUp(int64_t ticks, std::chrono::steady_clock::time_point deadline) {
  return (ticks & 63) == 0 && deadline != std::chrono::steady_clock::time_point::max() &&
         std::chrono::steady_clock::now() >= deadline;
}

uint64_t ScriptEngine::QuickModes(const CompiledLine& cl) const {
  // Bit angle * 8 + boxes: quick in those modes while no echo prints; the
  // same bits 32 higher: quick while one does.
  uint64_t mask = 0;
  if (cl.quick == Quick::No) return 0;
  for (int angle = 0; angle < 3; ++angle) {
    if (cl.angleMode >= 0 && cl.angleMode != angle) continue;
    const int h = angle == static_cast<int>(AngleMode::Hyper) ? 1 : 0;
    if (cl.quick == Quick::Command && !cl.quickCmd[h]) continue;
    const uint64_t bit = uint64_t{1} << (angle * 8 + cl.boxes);
    mask |= bit;
    if (cl.quick != Quick::Command || cl.cmd[h]->echo != Echo::Yes) mask |= bit << 32;
  }
  return mask;
}

void ScriptEngine::QuickTicks(int64_t& ticks, int64_t limit,
                              std::chrono::steady_clock::time_point deadline) {
  const int count = static_cast<int>(ScriptLines.size());
  int at = ScriptCursor;
  // An echo waiting for its print, or the stack view's hint, make the next
  // refresh do more than the last one would.
  if (at < 0 || at >= count || compiled_.size() != ScriptLines.size() ||
      compiledData_ != ScriptLines.data() || c_.EchoPending || c_.StackViewHint)
    return;
  // Only whole steps change the modes, and with them what prints an echo.
  const int h = c_.Hyper() ? 1 : 0;
  const int modes = static_cast<int>(c_.angleMode) * 8 +
                    ModeBoxes(c_.JCheckbox, c_.STOREDROPCheckBox, c_.DROPAFTERcheckbox) +
                    (c_.EchoPrints() ? 32 : 0);
  const Operands operands = c_.OperandsNow();
  const int selected = c_.StackViewSelected;
  StackMachine& stack = c_.stack;
  CompiledLine* const lines = compiled_.data();
  // The clock is looked at before every 64th tick, as RunTicks does.
  const bool timed = deadline != std::chrono::steady_clock::time_point::max();
  int64_t t = ticks;
  int64_t stop = timed ? std::min(limit, (t | 63) + 1) : limit;
  const std::string* label = owedLabel_;
  int kind = owedKind_, lastAt = owedAt_, next = 0;
  bool settle = false, outside = false;
  for (;;) {
    if (t >= stop) {
      if (t >= limit || std::chrono::steady_clock::now() >= deadline) break;
      stop = std::min(limit, t + 64);
    }
    CompiledLine& cl = lines[at];
    // A line that changes a mode takes the whole step.
    if (!((cl.quickModes >> modes) & 1)) {
      if (cl.resolved) break;
      ScriptCursor = at;
      Resolve(at, cl);
      continue;
    }
    ++t;
    next = at + 2;
    label = &kNoLabel;
    bool ended = false;  // the command ended without its result
    switch (cl.quick) {
      case Quick::Command:
        kind = fcmd;
        label = &cl.label[h];
        // A command that relabels a selected cell may reach below the known tail.
        if (selected >= stack.TailStart()) stack.EndKnownTail();
        ended = !c_.ExecuteDeferred(*cl.cmd[h], operands);
        break;
      case Quick::Fixed:
        kind = ffix;
        label = &cl.label[0];
        PushFixed(cl.value);
        break;
      case Quick::Constant:
        kind = fcconst;
        label = &cl.label[0];
        PushCell(cl.value);
        break;
      case Quick::Control:
        label = &ControlLine(cl, kind, next);
        break;
      case Quick::Jump:
        kind = fjmp;
        label = &cl.label[0];
        if (cl.target > 1) next = cl.target;
        break;
      case Quick::Call:
        kind = fcall;
        label = &cl.label[0];
        CallLine(cl, next);
        break;
      case Quick::Word:
        kind = fword;
        break;
      case Quick::Label:
        kind = flabel;
        break;
      case Quick::Return:
        kind = fundef;
        label = &ReturnLine(cl, kind, next);
        break;
      case Quick::No:
        break;
    }
    lastAt = at;
    if (kind > kStaysMax) {
      if (next >= 1 && next <= count) {
        at = next - 1;
      } else {
        outside = true;
      }
    }
    // What the refresh does beyond redrawing (stopping on a depth out of
    // range) happens at the step that caused it.
    if (ended || outside || c_.scriptStatus != ScriptStatus::Run || c_.RefreshStops()) {
      settle = true;
      break;
    }
  }
  ScriptCursor = at;
  if (t != ticks) {
    CountSteps(t - ticks);
    ticks = t;
    owed_ = true;
    owedLabel_ = label;
    owedKind_ = kind;
    owedAt_ = lastAt;
  }
  if (settle) {
    Settle();
    if (outside) StopOutside(next);
  }
}

void ScriptEngine::Settle() {
  c_.stack.SettleBackup();
  if (!owed_) return;
  owed_ = false;
  // As the last quick step's whole step ends: its labels, then the refresh.
  c_.SetLabel2(*owedLabel_);
  KindName(owedKind_);
  infoAt_ = owedAt_;
  infoStale_ = true;
  Changed();
  c_.StackRefresh();
  IdleTimer1Interval = TimerInterval();
  if (label3Count_ != StepCount) {
    label3Count_ = StepCount;
    c_.MarkDirty(rLabels);
  }
}

void ScriptEngine::IdleTimer1Slice() {
  if (!FastRun() || c_.scriptStatus != ScriptStatus::Run) {
    IdleTimer1Timer();
    return;
  }
  RunTicks(INT64_MAX, std::chrono::steady_clock::now() + std::chrono::milliseconds(kFastSliceMs));
}

bool ScriptEngine::EscapeStopsRun() {
  if (!FastRun() || c_.scriptStatus != ScriptStatus::Run) return false;
  SSTOPbuttonClick();
  return true;
}

void ScriptEngine::SCRIPTlistboxbalken(bool byUser) {
  if (byUser) {
    CountSteps(1);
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
