/*
 * Registers the commands that find a root, integrate, compute register statistics and fit a line
 * through table A, along with the controls that feed them. For a root or an integral, the
 * command's check first refuses unusable input; then OverInterval hands the numerical method a
 * function that calls Evaluate, which pushes x, runs the script word and takes its value.
 * EvaluationScope and ModesKept surround those runs so that the stack, its backup and the
 * calculator's modes come back afterwards. The statistics and the line fit read registers and
 * table cells directly and run no word.
 */
#include "solve/solve_keys.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/quadrature.h"
#include "core/roots.h"
#include "core/statistics.h"
#include "script/script_engine.h"
#include "tables/table_lists.h"
#include "tables/table_plot.h"

namespace varnex {

namespace {

// Cells marked as degrees or as multiples of pi are refused as well, even with a zero imaginary
// part, since the callers go on to use the bare Re.
bool IsReal(const Cell& c) { return CellImOrZero(c) == 0 && c.Kind != kindDeg && c.Kind != kindPi; }

std::string Evaluations(int n) {
  return " after " + std::to_string(n) + (n == 1 ? " evaluation" : " evaluations");
}

// The modes a word's lines set as they run come back afterwards: SOLVE and
// integ leave the calculator in the modes the user chose.
class ModesKept {
 public:
  explicit ModesKept(Calculator& c)
      : c_(c),
        mode_(c.angleMode),
        radians_(c.AngleFactor == 1),
        j_(c.JCheckbox),
        store_(c.STOREDROPCheckBox),
        dropAfter_(c.DROPAFTERcheckbox) {}
  ~ModesKept() {
    // The factor is restored first and Hyper set on top of it, because mode_ alone does not tell
    // which factor was in force under Hyper.
    c_.SetAngleMode(radians_ ? AngleMode::Pi : AngleMode::Deg);
    if (mode_ == AngleMode::Hyper) c_.SetAngleMode(AngleMode::Hyper);
    c_.SetJCheckbox(j_);
    c_.SetSTOREDROPCheckBox(store_);
    c_.SetDROPAFTERcheckbox(dropAfter_);
  }

 private:
  Calculator& c_;
  AngleMode mode_;
  bool radians_, j_, store_, dropAfter_;
};

}  // namespace

SolveKeys::SolveKeys(Calculator& c, ScriptEngine& script, TableLists& tables)
    : c_(c), script_(script), tables_(tables) {
  // SOLVE and the integral: the word's two numbers become the result.
  struct OverWord {
    const char* component;
    const char* caption;
    Outcome (SolveKeys::*run)();
    const char* hint;
  };
  // These rows are temporaries that end with the loop, so the lambdas copy run and caption instead
  // of holding a reference to w.
  for (const OverWord& w :
       {OverWord{"SOLVEbutton", "SOLVE", &SolveKeys::Solve,
                 "x with f(x) = 0 for the word in the word line, from the guesses NOS and TOS"},
        OverWord{"INTEGbutton", "\xE2\x88\xAB", &SolveKeys::Integral,
                 "the integral of the word in the word line from NOS to TOS"}}) {
    c.AddCommand({.component = w.component,
                  .group = 6,
                  .caption = w.caption,
                  .records = false,
                  .handler = [this, run = w.run](Calculator&, Sender) { return (this->*run)(); },
                  .panel = kSolvePanel,
                  .hint = w.hint,
                  .effect = Effect::DropOne,
                  .backup = true,
                  .echo = Echo::Yes,
                  .check =
                      [this, caption = w.caption](Calculator&) {
                        // The first reason found is the one shown. Solve and Integral dereference
                        // the result of Word without testing it, so they depend on this check
                        // having passed.
                        std::string why;
                        if (const char* refused = Refusal(caption)) why = refused;
                        if (why.empty()) Word(why);
                        if (why.empty()) return true;
                        c_.ShowError(why);
                        return false;
                      }});
  }
  c.AddCommand(
      {.component = "LRbutton",
       .group = 6,
       .caption = "L.R.",
       .handler = [this](Calculator&, Sender) { return LineThroughTableA(); },
       .panel = kSolvePanel,
       .hint = "a and b of the line a + b x through table A (b on TOS); r on the note line",
       .backup = true,
       .echo = Echo::Yes});

  // Statistics over the registers StatFrom..StatUntil, real parts.
  struct Stat {
    const char* component;
    const char* caption;
    std::optional<Ext> (*of)(std::span<const Ext>);
    const char* hint;
  };
  // The table is static, which lets the handlers below keep a reference to their row after the
  // constructor returns.
  static constexpr Stat kStats[] = {
      {"STATCOUNTbutton", "count",
       [](std::span<const Ext> x) -> std::optional<Ext> { return static_cast<Ext>(x.size()); },
       "how many registers the range holds"},
      {"STATSUMbutton", "\xCE\xA3",
       [](std::span<const Ext> x) -> std::optional<Ext> { return Sum(x); },
       "the sum of the registers"},
      {"STATMEANbutton", "mean", Mean, "the mean of the registers"},
      {"STATSDEVbutton", "sdev", SampleDeviation,
       "the sample standard deviation of the registers (n - 1)"},
      {"STATMINbutton", "min",
       [](std::span<const Ext> x) -> std::optional<Ext> {
         // Dereferencing needs at least one element; the check refuses an empty range before the
         // handler runs. The same holds for max.
         return *std::min_element(x.begin(), x.end());
       },
       "the least register"},
      {"STATMAXbutton", "max",
       [](std::span<const Ext> x) -> std::optional<Ext> {
         return *std::max_element(x.begin(), x.end());
       },
       "the greatest register"},
      {"STATMEDIANbutton", "median", Median, "the middle register, or the mean of the two middle"},
  };
  for (const Stat& s : kStats) {
    c.AddCommand({.component = s.component,
                  .group = 6,
                  .caption = s.caption,
                  .handler =
                      [this, &s](Calculator&, Sender) {
                        std::vector<Ext> x;
                        // Both ends belong to the range: 2..5 reads four registers, and 3..3 reads
                        // one.
                        for (int n = StatFrom; n <= StatUntil; ++n)
                          x.push_back(c_.regs.RegCells[n].Re);
                        const std::optional<Ext> v = s.of(x);
                        // An empty result means that the function had too few values, as a sample
                        // deviation has with a single register.
                        if (!v) {
                          c_.ShowError(std::string(s.caption) + " needs two registers");
                          return Outcome::Ended();
                        }
                        return Outcome::Of(RealCell(*v));
                      },
                  .panel = kStatsPanel,
                  .hint = s.hint,
                  .effect = Effect::Push,
                  .backup = true,
                  .echo = Echo::Yes,
                  .check =
                      [this](Calculator&) {
                        // The two setters clamp each end separately and do not compare them, so a
                        // reversed range is caught here.
                        if (StatFrom > StatUntil) {
                          c_.ShowError("the register range " + std::to_string(StatFrom) + ".." +
                                       std::to_string(StatUntil) + " is empty");
                          return false;
                        }
                        for (int n = StatFrom; n <= StatUntil; ++n)
                          if (!IsReal(c_.regs.RegCells[n])) {
                            c_.ShowError("register " + std::to_string(n) + " is complex");
                            return false;
                          }
                        return true;
                      }});
  }
  AddControls();
}

// Clamping keeps the value a valid index into RegCells, which the statistics use without a further
// bounds test.
void SolveKeys::SetStatFrom(int n) {
  StatFrom = std::clamp(n, 0, kRegisterCount - 1);
  c_.MarkDirty(rModes);
}

void SolveKeys::SetStatUntil(int n) {
  StatUntil = std::clamp(n, 0, kRegisterCount - 1);
  c_.MarkDirty(rModes);
}

// The first byte of the caption tells the commands apart: 'S' for SOLVE, while the integral sign
// begins with another byte. A null result means that nothing stands in the way.
const char* SolveKeys::Refusal(const char* caption) const {
  if (script_.Recording())
    return caption[0] == 'S' ? "SOLVE is not recorded" : "\xE2\x88\xAB is not recorded";
  if (!IsReal(c_.stack.TOS()) || !IsReal(c_.stack.NOS()))
    return caption[0] == 'S' ? "SOLVE takes two real guesses in NOS and TOS"
                             : "\xE2\x88\xAB takes two real limits in NOS and TOS";
  return nullptr;
}

// why is written just on failure, so callers can take an empty why as success. Both the ':' line
// and the ';' line of the word must be found.
std::optional<std::string> SolveKeys::Word(std::string& why) const {
  const std::string name = TrimBlanks(script_.WordText);
  if (name.empty()) {
    why = "name the word of f(x) in the word line";
    return std::nullopt;
  }
  if (script_.FindLine(":" + name).first <= 0 || script_.FindLine(";" + name).first <= 0) {
    why = "there is no word " + name + " in the script";
    return std::nullopt;
  }
  return name;
}

// Runs the word once with x on the stack. A result is accepted if the word has replaced x by one
// real value and left the rest alone; otherwise why says what went wrong, and OverInterval then
// stops running the word.
std::optional<Ext> SolveKeys::Evaluate(const std::string& word, Ext x, std::string& why) {
  StackMachine& s = c_.stack;
  const int32_t depth = s.StackDepth, idepth = s.IStackDepth;
  // This copy is taken before x is pushed, so it shows what must lie under the word's result.
  const CellStack below = s.DataStack;
  s.PushValue(RealCell(x));
  const ScriptEngine::WordRun r = script_.RunWord(word, kWordStepsMax);
  const std::string at = " at line " + std::to_string(r.line);
  switch (r.end) {
    case ScriptEngine::WordRun::Returned:
      break;
    case ScriptEngine::WordRun::Missing:
      why = "there is no word " + word + " in the script";
      break;
    case ScriptEngine::WordRun::Stopped: {
      // An error names itself; a HALT where it stands.
      const std::string error = TrimBlanks(c_.ERlabel);
      why = word + " stopped" + (error.empty() ? at : ": " + error);
      break;
    }
    case ScriptEngine::WordRun::Prompt:
      why = word + " stopped at a prompt" + at;
      break;
    case ScriptEngine::WordRun::StepLimit:
      why = word + " did not return within " + std::to_string(kWordStepsMax) + " steps";
      break;
  }
  std::optional<Ext> f;
  if (why.empty()) {
    // One value in place of x, the stack below as it was.
    bool kept = s.StackDepth == depth + 1 && s.IStackDepth == idepth && IsReal(s.TOS());
    // After the push each older cell sits one place deeper, so cell k must equal the former cell k
    // - 1. With 3 and 2 on top before, the stack must read f, 3, 2 afterwards. The former deepest
    // cell has no place left to be compared with.
    for (int k = 1; kept && k < kStackSize; ++k) kept = SameCell(s.DataStack[k], below[k - 1]);
    if (kept) {
      f = s.TOS().Re;
    } else {
      why = word + " must leave one real value in place of x";
    }
  }
  if (f) {
    // Dropping f(x) brings the stack back to its state before x, ready for the next evaluation.
    s.StackDrop();
  } else {
    s.SetIDepth(idepth);  // the data stack goes back with the command's backup
  }
  return f;
}

// The evaluations push x, run the word and drop f(x): the stack comes back as
// it was after each, so they stay out of the undo step (the word's changes
// of registers do not), and the step holds what SOLVE or integ changed. The
// word's own commands take their backups as they run: the backup that
// RESTORE exchanges is put back to the stack before SOLVE or integ.
class EvaluationScope {
 public:
  // The log pointer and the stack copies are saved before the log is detached in the body, so
  // construction must come before the first evaluation.
  explicit EvaluationScope(StackMachine& s)
      : s_(s),
        log_(s.StepLog()),
        cells_(s.DataStack),
        depth_(s.StackDepth),
        backup_(s.BackupStack()),
        backupDepth_(s.BackupDepth()) {
    s_.SetStepLog(nullptr);
  }
  ~EvaluationScope() {
    // The backup is put back while the log is still detached, and the log is attached again last.
    s_.SetBackup(backup_, backupDepth_);
    s_.SetStepLog(log_);
  }
  // A refusal: the stack as it was before the first evaluation.
  void Revert() {
    for (int k = 0; k < kStackSize; ++k) s_.SetCell(k, cells_[k]);
    s_.SetDepth(depth_);
  }

 private:
  StackMachine& s_;
  ChangeLog* log_;
  CellStack cells_;
  int32_t depth_;
  CellStack backup_;
  int32_t backupDepth_;
};

template <class Method>
auto SolveKeys::OverInterval(const std::string& word, std::string& why, Method method) {
  // The limits are read before the first evaluation, since each one pushes its own x on the same
  // stack.
  const Ext a = c_.stack.NOS().Re, b = c_.stack.TOS().Re;
  // The word's own refreshes wait, and its mode changes are undone, before
  // the result is shown (members are destroyed in reverse).
  struct Deferred {
    Calculator& c;
    explicit Deferred(Calculator& calc) : c(calc) { c.DeferRefresh(true); }
    ~Deferred() { c.DeferRefresh(false); }
  } deferred(c_);
  const ModesKept modes(c_);
  // After the first failed evaluation the method is told "no value" at once.
  return method(
      [&](Ext x) -> std::optional<Ext> {
        // Once why is filled the word is not run again, so the first failure is the one reported
        // even if the method asks for more points.
        return why.empty() ? Evaluate(word, x, why) : std::nullopt;
      },
      a, b);
}

Outcome SolveKeys::Solve() {
  std::string why;
  const std::string word = *Word(why);
  EvaluationScope evaluations(c_.stack);
  const RootResult r =
      OverInterval(word, why, [](auto f, Ext a, Ext b) { return FindRoot(f, a, b); });
  // Both outcomes put the stack back and end without a result. Failed means an evaluation gave no
  // value, and why explains it; NotFound shows the last point tried instead.
  if (r.status == RootResult::Failed || r.status == RootResult::NotFound) {
    evaluations.Revert();
    c_.ShowError(r.status == RootResult::Failed
                     ? why
                     : "no root found: last x " + FloatText(r.x, fmtG, 14, 4, c_.locale) +
                           ", f(x) " + FloatText(r.fx, fmtG, 14, 4, c_.locale));
    return Outcome::Ended();
  }
  // An extremum is still returned as the result, and the note on Label2 warns that f does not
  // change sign there. The note is written after OverInterval has returned, when the word can no
  // longer overwrite it.
  c_.SetLabel2(r.status == RootResult::Extremum
                   ? "extremum, no sign change near " + FloatText(r.x, fmtG, 5, 4, c_.locale)
                   : "f=" + FloatText(r.fx, fmtG, 14, 4, c_.locale) + Evaluations(r.evaluations));
  return Outcome::Of(RealCell(r.x));
}

Outcome SolveKeys::Integral() {
  std::string why;
  const std::string word = *Word(why);
  EvaluationScope evaluations(c_.stack);
  const IntegralResult r =
      OverInterval(word, why, [](auto f, Ext a, Ext b) { return Integrate(f, a, b); });
  if (r.status == IntegralResult::Failed) {
    evaluations.Revert();
    c_.ShowError(why);
    return Outcome::Ended();
  }
  // The error estimate goes with the result whether or not the method converged; when it did not,
  // the value is still returned and the note says so.
  const std::string estimate = "\xC2\xB1" + FloatText(r.error, fmtG, 2, 4, c_.locale);
  c_.SetLabel2(r.status == IntegralResult::Converged
                   ? estimate + Evaluations(r.evaluations)
                   : "not within 1E-12: " + estimate + Evaluations(r.evaluations));
  return Outcome::Of(RealCell(r.value));
}

Outcome SolveKeys::LineThroughTableA() {
  const TableValues values = ReadTableValues(tables_, tables_.A);
  std::vector<Ext> x, y;
  for (const TableValues::Entry& e : values.entries) {
    // One complex entry refuses the whole fit, before the stack or the stored fit is touched.
    if (!IsReal(e.value)) {
      c_.ShowError("table A is complex");
      return Outcome::Ended();
    }
    x.push_back(e.line);
    y.push_back(e.value.Re);
  }
  const std::optional<LineFit> f = FitLine(x, y);
  if (!f) {
    c_.ShowError("L.R. needs two points of table A");
    return Outcome::Ended();
  }
  // The order of the two pushes leaves b on TOS and a in NOS.
  c_.stack.PushValue(RealCell(f->a));
  c_.stack.PushValue(RealCell(f->b));
  // The coefficients are also kept with table A, and the tables are marked for redrawing.
  tables_.A.fit = TableFit{f->a, f->b};
  c_.MarkDirty(rTables);
  c_.SetLabel2("r=" + FloatText(f->r, fmtG, 14, 4, c_.locale));
  return Outcome::Changed();
}

void SolveKeys::AddControls() {
  Control word = LabelControl("SOLVEWORDlabel", rLabels | rScript);
  // The text is worked out from WordText on each call, so the label holds no copy that could go
  // out of date.
  word.text = [this] {
    const std::string name = TrimBlanks(script_.WordText);
    return name.empty() ? std::string("f(x): name a word in the word line") : "f(x): " + name;
  };
  word.hint = "SOLVE and \xE2\x88\xAB run the word named in the word line: x in, f(x) out";
  c_.controls.Add(std::move(word));

  struct Range {
    const char* edit;
    const char* updown;
    // Pointers to the field and its setter let one loop body build the controls for both ends of
    // the range.
    int SolveKeys::*field;
    void (SolveKeys::*set)(int);
    const char* hint;
  };
  for (const Range& r : {Range{"STATfromEdit", "STATfromUpDown", &SolveKeys::StatFrom,
                               &SolveKeys::SetStatFrom, "first register of the statistics"},
                         Range{"STATuntilEdit", "STATuntilUpDown", &SolveKeys::StatUntil,
                               &SolveKeys::SetStatUntil, "last register of the statistics"}}) {
    Control e = EditControl(r.edit, rModes);
    e.hint = r.hint;
    e.text = [this, f = r.field] { return std::to_string(this->*f); };
    // Typed text goes through the setter, so a number beyond the last register is clamped to it.
    e.edit = [this, set = r.set](const std::string& t) { (this->*set)(IntegerIn(t)); };
    e.type = e.edit;
    c_.controls.Add(std::move(e));
    Control u = UpDownControl(r.updown, rModes);
    u.text = [this, f = r.field] { return std::to_string(this->*f); };
    // Steps use the same setter: one down from 0 stays at 0.
    u.step = [this, f = r.field, set = r.set](int delta) { (this->*set)(this->*f + delta); };
    c_.controls.Add(std::move(u));
  }
}

}  // namespace varnex
