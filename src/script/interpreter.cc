// The interpreter: one step function, the cursor as the only program counter.
// Each line's links (jump targets, calls, commands) are found by searching
// the texts on its first step and kept in the compiled form while the lines'
// version stays; a run back to back loops over the same step.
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

// The kind a line of this kind character reports; a control line's kind
// is its own (FindPartner), a return's fundef when the I-stack is empty.
int KindOf(char k) {
  switch (k) {
    case ' ':
      return fnum;
    case '.':
      return fcmd;
    case '(':
      return fcomment;
    case '>':
      return flabel;
    case 'J':
      return fjmp;
    case '*':
      return fcall;
    case ':':
      return fword;
    case 'f':
      return ffix;
    case 'c':
      return fcconst;
    default:
      return fundef;
  }
}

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

void ScriptEngine::SyncCompiled() {
  if (compiledVersion_ == linesVersion_ && compiledRows_ == c_.commands.Count()) return;
  // Label2 may show a text of the form about to go.
  c_.PinLabel2();
  compiled_.clear();
  compiled_.resize(lines_.size());
  compiledCount_ = static_cast<int>(compiled_.size());
  compiledVersion_ = linesVersion_;
  compiledRows_ = c_.commands.Count();
}

inline ScriptEngine::CompiledLine& ScriptEngine::Compiled(int index) {
  CompiledLine& cl = compiled_[index];
  if (!cl.resolved) [[unlikely]]
    Resolve(index, cl);
  return cl;
}

void ScriptEngine::Resolve(int index, CompiledLine& cl) {
  cl.resolved = true;
  const std::string& line = lines_[index];
  cl.modes = ParseModes(line);
  cl.modesWord = cl.modes.Word();
  cl.modesMask = cl.modes.Mask();
  cl.k = KindChar(line);
  cl.op = cl.k == '.' ? LineOp::Command : LineOp::Other;
  cl.kind = KindOf(cl.k);
  cl.endLine = IsEndLine(line);
  const std::string_view rest = Rest(std::string_view(line).substr(0, kMaxText));
  // FindPartner shows its target on Label2 and the kind: the step's own
  // texts are restored around the search.
  const std::string label2 = c_.Label2();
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
    case 'J': {
      int kind = fundef;
      cl.target = FindPartner(line, kind);
      if (cl.k == '-') cl.kind = kind;
      if (cl.k == '-' && kind == floop) cl.op = LineOp::Loop;
      cl.label[0] = c_.Label2();
      break;
    }
    case '*': {
      cl.label[0].assign(Body(line));
      const auto [p, serial] = FindWord(line);
      cl.target = p;
      cl.serial = serial;
      cl.flags = cl.modes.Flags();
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
      for (int i = static_cast<int>(lines_.size()) - 1; i >= 3; --i) {
        const std::string_view body = Body(std::string_view(lines_[i]).substr(0, kMaxText));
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
}

[[gnu::always_inline]] inline ScriptEngine::Went ScriptEngine::ExecuteLine(Calculator& c,
                                                                           CompiledLine& cl,
                                                                           int at) {
  const int here = at + 2;  // 1-based: the line after this one
  // Command lines first: most steps run one; then the count of a loop.
  if (cl.op == LineOp::Command) [[likely]] {
    const int h = c.Hyper() ? 1 : 0;
    if (const Command* cmd = cl.cmd[h]) [[likely]] {
      c.ShowLabel2(cl.label[h]);
      // The window, not the button, is the sender of a script's command.
      c.Execute(*cmd, nullptr);
    } else {
      c.ShowLabel2(kNoLabel);
    }
    return {here, fcmd};
  }
  if (cl.op == LineOp::Loop) {
    c.ShowLabel2(kLoop);
    return {LoopAgain(c.stack) ? cl.target : here, floop};
  }
  switch (cl.k) {
    case '-':
      return ControlLine(cl, here);
    case ' ':
      c.ShowLabel2(kNoLabel);
      if (c.Status() == ScriptStatus::Run) c.SetScriptStatus(ScriptStatus::OneStep);
      c.SetEntryText(std::string(Rest(std::string_view(lines_[at]).substr(0, kMaxText))));
      c.host.Focus("ENTRYComboBox");
      c.ShowLabel2(kEnterExpr);
      return {at + 1, fnum};
    case '(':
      c.ShowLabel2(kNoLabel);
      c.host.Focus("ENTRYComboBox");
      return {here, fcomment};
    case '>':
      c.ShowLabel2(kNoLabel);
      if (!cl.endLine) return {here, flabel};
      c.SetScriptStatus(ScriptStatus::Stop);
      return {at + 1, flabel};
    case 'J':
      c.ShowLabel2(cl.label[0]);
      return {cl.target > 1 ? cl.target : here, fjmp};
    case '*':
      c.ShowLabel2(cl.label[0]);
      return {CallLine(cl, here), fcall};
    case ';':
      return ReturnLine(cl, at);
    case 'f': {
      Cell v = cl.value;
      if (!cl.valueKnown) {
        v = CellInit();
        ParseEntry(cl.valueText, v, c.Eval());
      }
      v.Kind = kindKart;
      if (v.ReValid) c.stack.PushValue(v);
      c.ShowLabel2(cl.label[0]);
      return {here, ffix};
    }
    case 'c':
      ConstantLine(cl);
      return {here, fcconst};
    default:
      c.ShowLabel2(kNoLabel);
      return {here, cl.kind};
  }
}

int ScriptEngine::CallLine(const CompiledLine& cl, int here) {
  if (cl.target <= 0) return here;
  c_.stack.IPush(RealCell(cl.flags));
  c_.stack.IPush(RealCell(cl.serial));
  return cl.target - 1;
}

ScriptEngine::Went ScriptEngine::ControlLine(const CompiledLine& cl, int here) {
  Calculator& c = c_;
  StackMachine& st = c.stack;
  const int p = cl.target;
  const int kind = cl.kind;
  const auto went = [&](const std::string& label, int next) {
    c.ShowLabel2(label);
    return Went{next, kind};
  };
  switch (kind) {
    case fhalt:
      c.SetScriptStatus(ScriptStatus::Stop);
      return went(kHalt, here - 1);
    case fif: {
      const bool yes = PositiveTest(c);
      const bool j = c.JCheckbox;
      st.StackDrop();
      if (j) st.StackDrop();
      return went(yes ? (j ? kTrueIfJ : kTrueIf) : (j ? kFalseIfJ : kFalseIf), yes ? here : p);
    }
    case felse:
      return went(kElse, p);
    case fendif:
      return went(kEndif, here);
    case fwhile:
      if (PositiveTest(c)) return went(kWhileYes, here);
      st.StackDrop();
      return went(kWhileNo, p);
    case fendwhile:
      return went(kEndwhile, p);
    case frepeat:
      return went(kRepeat, here);
    case funtil:
      if (PositiveTest(c)) return went(kUntilYes, here);
      return went(kUntilNo, p);
    case fdo: {
      for (int k = 0; k < 2; ++k) {
        Cell cell = st.DataStack[k];
        cell.ReValid = true;
        cell.ImValid = false;
        st.SetCell(k, cell);
      }
      st.IPush(st.DataStack[1]);
      st.IPush(st.DataStack[0]);
      st.StackDrop();
      st.StackDrop();
      return went(kDo, here);
    }
    default:
      // Label2 keeps the target text that the search showed.
      return went(cl.label[0], here);
  }
}

[[gnu::always_inline]] inline bool ScriptEngine::LoopAgain(StackMachine& st) {
  // An index or limit that is no 64-bit integer within kInt64Bound ends the
  // loop. The bits of the index written last and of the limit read last
  // stand for their integers (an equal value of other bits, -0, takes the
  // long way).
  int64_t i = loopIndex_;
  bool again = BitsOf(st.ICell(0).Re) == loopIndexBits_ || ToInt64(std::trunc(st.ICell(0).Re), i);
  if (again) {
    ++i;  // within the bound before, at most on it now
    const ExtBits bits = BitsOfInt(i);
    st.SetIRe(0, bits);
    if (i < kInt64Bound) {
      loopIndex_ = i;
      loopIndexBits_ = bits;
    }
    int64_t l = loopLimit_;
    const Ext& limit = st.ICell(1).Re;
    if (const ExtBits b = BitsOf(limit); !(b == loopLimitBits_)) {
      if (ToInt64(limit, l)) {
        loopLimit_ = l;
        loopLimitBits_ = b;
      } else {
        again = false;
      }
    }
    // The limit is at most on the bound: an index below it is within it.
    again = again && i < l;
  }
  if (!again) {
    Cell dropped;
    st.IPop(dropped);
    st.IPop(dropped);
  }
  return again;
}

ScriptEngine::Went ScriptEngine::ReturnLine(CompiledLine& cl, int at) {
  Cell top;
  if (!c_.stack.IPop(top)) {
    c_.ShowLabel2(kNoLabel);
    return {at + 2, fundef};
  }
  const int32_t serial = SerialOf(top.Re);
  const std::string digits = SerialText(serial);
  Cell flags;
  c_.stack.IPop(flags);
  // The call line: the first whose text from position 10 is the word's name
  // behind "*" and the serial in parentheses.
  std::string_view name = Body(lines_[at]);
  if (name.empty()) name = ";";
  name.remove_prefix(1);
  const auto isCall = [&](int i) {
    const std::string_view b = Body(std::string_view(lines_[i]).substr(0, kMaxText));
    return b.size() == name.size() + 7 && b[0] == '*' && b.substr(1, name.size()) == name &&
           b.substr(name.size() + 1, 2) == " (" && b.substr(name.size() + 3, 3) == digits &&
           b.back() == ')';
  };
  const int count = static_cast<int>(lines_.size());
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
  const int next = (found > 0 ? found : 0) + 2;
  if (found > 0) {
    c_.ShowLabel2(Compiled(found).returnLabel);
  } else {
    returnMiss_ = "*" + std::string(name) + " (" + digits + ")" + IntText4(next);
    c_.ShowLabel2(returnMiss_);
  }
  return {next, fret};
}

void ScriptEngine::ConstantLine(CompiledLine& cl) {
  c_.ShowLabel2(cl.label[0]);
  if (cl.valueText.empty()) {
    // The message box may let the user act before the run ends.
    c_.SettleRefresh();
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
  c_.stack.PushValue(c);
  c_.StackRefresh();
}

void ScriptEngine::ScriptStep() {
  SyncCompiled();
  StepOnce(c_);
}

[[gnu::always_inline]] inline void ScriptEngine::StepOnce(Calculator& c) {
  const ScriptStatus before = c.Status();
  if (before != ScriptStatus::OneStep && before != ScriptStatus::Run) [[unlikely]] {
    ShowLineInfo();
    c.StackRefresh();
    return;
  }
  const int at = ScriptCursor;
  // The labels of the line about to run are composed only when read.
  infoAt_ = at;
  infoStale_ = true;
  // A command of the run may have edited the lines. Rows are added only
  // while the calculator is built: the run's entries look at them.
  if (compiledVersion_ != linesVersion_) [[unlikely]]
    SyncCompiled();
  const int count = compiledCount_;
  if (static_cast<unsigned>(at) >= static_cast<unsigned>(count)) [[unlikely]] {
    Changed();
    c.StackRefresh();
    c.SettleRefresh();
    StopOutside(at + 1);
    return;
  }
  const uint64_t refreshes = c.Refreshes();
  CompiledLine& cl = Compiled(at);
  ApplyModes(cl.modesWord, cl.modesMask, cl.modes, c);
  const Went went = ExecuteLine(c, cl, at);
  KindName(went.kind);
  // A command that ended with its own refresh leaves nothing for a second one.
  const bool refreshed =
      before == ScriptStatus::Run && c.Refreshes() != refreshes && c.RefreshCurrent();
  bool outside = false;
  if (went.kind > kStaysMax) {
    if (static_cast<unsigned>(went.next - 1) < static_cast<unsigned>(count)) [[likely]] {
      ScriptCursor = went.next - 1;
    } else {
      outside = true;
    }
    if (before == ScriptStatus::OneStep) c.SetScriptStatus(ScriptStatus::OneStep);
  }
  // A LOOP line only lowers the I-stack, if anything: an owed refresh stays owed.
  if (!refreshed && !(went.kind == floop && c.RefreshStaysOwed())) c.StackRefresh();
  // Marked after the refresh, the list and labels need no second mark for
  // the step count (Stepped).
  c.MarkDirty(kListRegions);
  if (outside) [[unlikely]] {
    c.SettleRefresh();
    StopOutside(went.next);
  }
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
  SyncCompiled();
  if (Tick(c_)) Stepped(1);
}

[[gnu::always_inline]] inline bool ScriptEngine::Tick(Calculator& c) {
  if (c.Status() == ScriptStatus::Run) {
    StepOnce(c);
    return true;
  }
  if (label3Count_ != StepCount) {
    label3Count_ = StepCount;
    c.MarkDirty(rLabels);
  }
  return false;
}

void ScriptEngine::Stepped(int64_t ticks) {
  CountSteps(ticks);
  // The last step's change marked the labels.
  label3Count_ = StepCount;
  // Each tick began in "run", where it asks for the interval of the boxes,
  // which no step changes.
  IdleTimer1Interval = TimerInterval();
}

int64_t ScriptEngine::RunTicks(int64_t limit, std::chrono::steady_clock::time_point deadline) {
  // Nothing but the run acts until this returns: the refreshes that would
  // only redraw are owed until it stops.
  struct Deferred {
    Calculator& c;
    explicit Deferred(Calculator& calc) : c(calc) { c.DeferRefresh(true); }
    ~Deferred() { c.DeferRefresh(false); }
  } deferred(c_);
  SyncCompiled();
  // The calculator is passed down the loop: read from the member, it would
  // be loaded again after every store that might reach it.
  Calculator& c = c_;
  int64_t ticks = 0;
  while (ticks < limit && c.Status() == ScriptStatus::Run && !TimeIsUp(ticks, deadline)) {
    Tick(c);
    ++ticks;
  }
  if (ticks > 0) Stepped(ticks);
  return ticks;
}

bool ScriptEngine::TimeIsUp(int64_t ticks, std::chrono::steady_clock::time_point deadline) {
  return (ticks & 63) == 0 && deadline != std::chrono::steady_clock::time_point::max() &&
         std::chrono::steady_clock::now() >= deadline;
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
    if ((s != ScriptStatus::Run && s != ScriptStatus::OneStep) || lines_.size() < 3) return;
    if (ScriptCursor >= 0 && ScriptCursor < static_cast<int>(lines_.size()) &&
        KindChar(lines_[ScriptCursor]) == ' ') {
      c_.SetEntryText(std::string(Rest(lines_[ScriptCursor])));
      return;
    }
  }
  label3Count_ = StepCount;
  c_.MarkDirty(rLabels);
}

ScriptEngine::WordRun ScriptEngine::RunWord(std::string_view name, int64_t maxSteps) {
  WordRun r;
  const std::string word(name);
  const int start = FindLine(":" + word).first, end = FindLine(";" + word).first;
  if (start <= 0 || end <= start) return r;
  const int32_t savedCursor = ScriptCursor;
  const ScriptStatus savedStatus = c_.scriptStatus;
  const int32_t base = c_.stack.IStackDepth;
  ScriptCursor = start + 1;
  c_.SetScriptStatus(ScriptStatus::Run);
  r.end = WordRun::Returned;
  for (;;) {
    if (ScriptCursor == end && c_.stack.IStackDepth == base) break;
    if (r.steps >= maxSteps) {
      r.end = WordRun::StepLimit;
      break;
    }
    ScriptStep();  // out of line: a copy of the step here would crowd the run loop's inlining
    ++r.steps;
    if (c_.scriptStatus != ScriptStatus::Run) {
      r.end = c_.scriptStatus == ScriptStatus::OneStep ? WordRun::Prompt : WordRun::Stopped;
      break;
    }
  }
  r.line = ScriptCursor + 1;
  ScriptCursor = savedCursor;
  c_.SetScriptStatus(savedStatus);
  Changed();
  return r;
}

}  // namespace varnex
