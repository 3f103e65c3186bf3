/*
 * Drives the calculator from lines of text, without a window. Run takes lines from a LineReader
 * and passes each to Action: a line that begins with ":" is a directive, one that FindCommand
 * knows runs as a command, and other text is put in the entry line and confirmed. Directives reach
 * controls by name through Need. They also queue the answers and file names that ScriptedHost
 * hands out on request, so these must be queued before the line that leads to the request.
 * Complaints about directives go to err_, what they show to out_.
 */
#include "cli/driver.h"

#include <climits>
#include <clocale>
#include <istream>
#include <ostream>
#include <string_view>

namespace varnex {

namespace {

// Strips blanks and tabs only. A text with nothing else in it has no first position, and gives an
// empty string.
std::string Trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Splits "WORD rest" at the first blank.
std::pair<std::string, std::string> Split(const std::string& s) {
  // Just one blank is dropped, so further blanks stay in the rest: "type  5" gives "type" and "
  // 5". Callers that don't want them trim.
  const std::size_t sp = s.find(' ');
  if (sp == std::string::npos) return {s, ""};
  return {s.substr(0, sp), s.substr(sp + 1)};
}

// The entry line holds 254 characters; a directive line is kept to a path's length.
constexpr std::size_t kEntryChars = 254;
constexpr std::size_t kDirectiveBytes = LineReader::kKeepBytes;

// The directives, a shell that prints each result asking for :show after
// every line: its word is looked at first.
enum class Verb {
  Show,
  Rem,
  Enter,
  Type,
  Answer,
  File,
  Set,
  Click,
  Select,
  DblClick,
  Edit,
  Tick,
  Run,
  Undo,
  Redo,
  Selected,
  Key,
  Colour,
  Visible,
  Unknown
};

Verb VerbOf(std::string_view w) {
  static constexpr std::pair<std::string_view, Verb> kVerbs[] = {
      {"show", Verb::Show},         {"rem", Verb::Rem},       {"enter", Verb::Enter},
      {"type", Verb::Type},         {"answer", Verb::Answer}, {"file", Verb::File},
      {"set", Verb::Set},           {"click", Verb::Click},   {"select", Verb::Select},
      {"dblclick", Verb::DblClick}, {"edit", Verb::Edit},     {"tick", Verb::Tick},
      {"run", Verb::Run},           {"undo", Verb::Undo},     {"redo", Verb::Redo},
      {"selected", Verb::Selected}, {"key", Verb::Key},       {"colour", Verb::Colour},
      {"visible", Verb::Visible}};
  for (const auto& [word, verb] : kVerbs)
    if (word == w) return verb;
  return Verb::Unknown;
}

// Sets out only on success, so a caller's default survives a refused text. An empty text and a
// lone "-" are refused.
bool ParseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  std::size_t i = (s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  long v = 0;
  for (; i < s.size(); ++i) {
    // The bound is tested before the multiplication, so v never exceeds 1000000009 and fits an
    // int: at 100000000 one more digit is taken, at 100000001 none.
    if (s[i] < '0' || s[i] > '9' || v > 100000000) return false;
    v = v * 10 + (s[i] - '0');
  }
  out = static_cast<int>(s[0] == '-' ? -v : v);
  return true;
}

// One character, or Enter, Backspace, Escape, Tab; with the prefix KP the
// keypad's key of that name (KPEnter, KP+, KP-, KP*, KP/, KP0 .. KP9, KP.).
bool KeyCode(const std::string& word, char& k, bool& keypad) {
  // A bare "KP" is not taken as a prefix; it then fails below as a name of two characters.
  keypad = word.size() > 2 && word.compare(0, 2, "KP") == 0;
  const std::string key = keypad ? word.substr(2) : word;
  static const std::pair<const char*, char> kNamed[] = {
      {"Enter", '\r'}, {"Backspace", '\b'}, {"Escape", '\x1b'}, {"Tab", '\t'}};
  for (auto& [name, code] : kNamed)
    if (key == name) {
      k = code;
      // Enter is the one named key the keypad has, so KPTab or KPEscape is refused.
      return !keypad || k == '\r';
    }
  // The size is in bytes, so a character that UTF-8 writes in several bytes is refused.
  if (key.size() != 1) return false;
  k = key[0];
  return !keypad || std::string_view("0123456789.+-*/").find(k) != std::string_view::npos;
}

// The control's own colour word wins if it has one; after that red goes before gradient.
std::string ColourWord(const Control& c) {
  if (c.colour) return c.colour();
  if (c.red && c.red()) return "red";
  if (c.alt && c.alt()) return "gradient";
  return "normal";
}

}  // namespace

// Makes control bytes visible, so that text quoted in a message stays on one line: a tab becomes
// \x09. Bytes from 0x80 up pass unchanged, which keeps UTF-8 readable.
std::string Printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char ch : text) {
    // Where char is signed, bytes from 0x80 up would be negative and fall below 0x20 without this
    // cast.
    const unsigned char u = static_cast<unsigned char>(ch);
    if (u >= 0x20 && u != 0x7F) {
      shown += ch;
      continue;
    }
    static const char kHex[] = "0123456789ABCDEF";
    shown += "\\x";
    shown += kHex[u >> 4];
    shown += kHex[u & 15];
  }
  return shown;
}

// Answers are used in the order they were queued. With none left the reply is Cancel, so a
// question never waits for input.
Answer ScriptedHost::Question(const std::string&, const std::string& text) {
  out_ << "question: " << text << '\n';
  if (answers.empty()) return Answer::Cancel;
  Answer a = answers.front();
  answers.pop_front();
  return a;
}

void ScriptedHost::Message(const std::string& text) {
  out_ << "message: " << text << '\n';
  // A message uses up only an Ok at the front; a Yes, No or Cancel there stays for the next
  // question.
  if (!answers.empty() && answers.front() == Answer::Ok) answers.pop_front();
}

std::optional<std::string> ScriptedHost::OpenFile(const std::string&) {
  if (files.empty()) return std::nullopt;
  std::string f = files.front();
  files.pop_front();
  return f;
}

std::optional<std::string> ScriptedHost::SaveFile(const std::string& pattern) {
  // Opening and saving share one queue, so names must be queued in the order they will be asked
  // for, whichever kind comes first.
  return OpenFile(pattern);
}

CliDriver::CliDriver(std::ostream& out, std::ostream& err, NumLocale locale)
    : out_(out), err_(err), host_(out), app_(host_, std::move(locale)) {}

// Reports an unknown name itself, so callers only have to leave on null.
Control* CliDriver::Need(const std::string& name) {
  Control* c = calc().controls.Find(name);
  if (!c) err_ << "unknown control: " << Printable(name) << '\n';
  return c;
}

void CliDriver::Action(const std::string& raw) {
  std::string_view view = raw;
  while (!view.empty() && (view.back() == '\r' || view.back() == '\n')) view.remove_suffix(1);
  if (view.find_first_not_of(" \t") == std::string_view::npos) return;
  if (view[0] == ':') {
    auto [verb, rest] = Split(Utf8LeftBytes(view.substr(1), kDirectiveBytes));
    Directive(verb, rest);
    return;
  }
  // Only a line longer than any caption or entry needs a copy of its own.
  std::string cut;
  // Copies when a line end was stripped or the text may be too long; an empty cut means raw serves
  // as it is. The size counts bytes, never fewer than the characters, so no overlong line slips
  // by.
  if (view.size() != raw.size() || view.size() > kEntryChars) cut = Utf8Left(view, kEntryChars);
  const std::string& line = cut.empty() ? raw : cut;
  // Lives until the function returns, so setting the entry and confirming it fall under one
  // action, labelled with the line. Directives have returned before this point.
  ActionScope action(app_.timeline, Trimmed(line));
  if (const Command* c = calc().FindCommand(line)) {
    calc().Run(*c);
    calc().TakeDirty();
    return;
  }
  calc().SetEntryText(line);
  calc().EntryConfirm(false);
  calc().TakeDirty();
}

void CliDriver::Directive(const std::string& verb, const std::string& rest) {
  Calculator& c = calc();
  const Verb v = VerbOf(verb);
  if (v == Verb::Rem) return;
  if (v == Verb::Show) {
    auto [name, range] = Split(Trimmed(rest));
    Show(name, range);
  } else if (v == Verb::Enter) {
    // The directive has no text of its own to serve as a label, so the label comes from the
    // timeline, before the confirmation runs.
    ActionScope action(app_.timeline, app_.timeline.EntryLabel());
    c.EntryConfirm(false);
  } else if (v == Verb::Type) {
    // Not trimmed: leading and trailing blanks reach the entry line as given.
    c.SetEntryText(rest);
  } else if (v == Verb::Answer) {
    static const std::pair<const char*, Answer> kAnswers[] = {
        {"yes", Answer::Yes}, {"no", Answer::No}, {"cancel", Answer::Cancel}, {"ok", Answer::Ok}};
    for (auto& [word, a] : kAnswers)
      if (Trimmed(rest) == word) {
        host_.answers.push_back(a);
        return;
      }
    err_ << "unknown answer: " << Printable(rest) << '\n';
  } else if (v == Verb::File) {
    host_.files.push_back(Trimmed(rest));
  } else if (v == Verb::Set) {
    auto [name, state] = Split(Trimmed(rest));
    Control* ctl = Need(name);
    if (!ctl) return;
    // A control without a setter, or a state other than exactly "on" or "off", is refused before
    // anything changes.
    if (!ctl->setChecked || (state != "on" && state != "off")) {
      err_ << "cannot set " << Printable(name) << " " << Printable(state) << '\n';
      return;
    }
    ctl->setChecked(state == "on");
  } else if (v == Verb::Click) {
    Control* ctl = Need(Trimmed(rest));
    if (!ctl) return;
    // A click handler goes first; the checked state is changed here only for controls without one.
    if (ctl->click) {
      ctl->click();
    } else if (ctl->setChecked && ctl->checked) {
      // A click on a box toggles it; on a radio button it checks it.
      ctl->setChecked(ctl->kind == ControlKind::RadioButton ? true : !ctl->checked());
    } else {
      err_ << "cannot click " << ctl->name << '\n';
    }
  } else if (v == Verb::Select || v == Verb::DblClick) {
    auto [name, num] = Split(Trimmed(rest));
    Control* ctl = Need(name);
    int n = 0;
    if (!ctl) return;
    auto& action = v == Verb::Select ? ctl->select : ctl->dblclick;
    // A missing number is an empty text, which ParseInt refuses, so the action never runs on the
    // initial 0 by accident.
    if (!action || !ParseInt(Trimmed(num), n)) {
      err_ << "cannot " << verb << " " << Printable(name) << " " << Printable(num) << '\n';
      return;
    }
    action(n);
  } else if (v == Verb::Edit) {
    // The rest is split untrimmed to keep the blanks of the new text. The name must therefore
    // follow the verb after a single blank; a second one would make the name empty.
    auto [name, text] = Split(rest);
    Control* ctl = Need(name);
    if (!ctl) return;
    if (!ctl->edit) {
      err_ << "cannot edit " << Printable(name) << '\n';
      return;
    }
    ctl->edit(text);
  } else if (v == Verb::Tick) {
    auto [name, num] = Split(Trimmed(rest));
    int n = 1;
    if (!num.empty() && !ParseInt(Trimmed(num), n)) n = 1;
    // Leaves at the first failed tick, so a wrong name is reported once and not n times.
    for (int i = 0; i < n; ++i)
      if (!c.TickTimer(name)) {
        err_ << "unknown timer: " << Printable(name) << '\n';
        break;
      }
  } else if (v == Verb::Run) {
    int limit = kRunTicks;
    if (!Trimmed(rest).empty() && (!ParseInt(Trimmed(rest), limit) || limit < 0)) {
      err_ << "bad tick count: " << Printable(rest) << '\n';
      return;
    }
    // Both tests are needed: a script can end on its very last tick, when the count alone would
    // look like a script still running. The status is read after the run, as && evaluates from
    // left to right.
    if (RunScript(limit) == limit && c.scriptStatus == ScriptStatus::Run)
      err_ << "the script still runs after " << limit << " ticks\n";
  } else if (v == Verb::Undo || v == Verb::Redo) {
    int n = 1;
    if (!Trimmed(rest).empty() && (!ParseInt(Trimmed(rest), n) || n < 0)) {
      err_ << "bad step count: " << Printable(rest) << '\n';
      return;
    }
    v == Verb::Undo ? app_.timeline.Undo(n) : app_.timeline.Redo(n);
  } else if (v == Verb::Selected) {
    // A control that has no selection to report prints -1.
    if (Control* ctl = Need(Trimmed(rest))) out_ << (ctl->selected ? ctl->selected() : -1) << '\n';
  } else if (v == Verb::Key) {
    auto [name, key] = Split(Trimmed(rest));
    Control* ctl = Need(name);
    if (!ctl) return;
    char k = 0;
    bool keypad = false;
    if (!KeyCode(key, k, keypad)) {
      err_ << "unknown key: " << Printable(key) << '\n';
      return;
    }
    app_.timeline.KeyOn(*ctl, k, keypad);
  } else if (v == Verb::Colour) {
    if (Control* ctl = Need(Trimmed(rest))) out_ << ColourWord(*ctl) << '\n';
  } else if (v == Verb::Visible) {
    if (Control* ctl = Need(Trimmed(rest)))
      out_ << (!ctl->visible || ctl->visible() ? "on" : "off") << '\n';
  } else {
    err_ << "unknown directive: :" << Printable(verb) << '\n';
  }
  c.TakeDirty();
}

void CliDriver::Show(const std::string& name, const std::string& range) {
  Control* ctl = Need(name);
  if (!ctl) return;
  // Kinds that return here show a single value. A combo box prints its text and then, like list
  // boxes and memos, goes on to its lines.
  switch (ctl->kind) {
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
      out_ << (ctl->checked && ctl->checked() ? "on" : "off") << '\n';
      return;
    case ControlKind::ComboBox:
      out_ << (ctl->text ? ctl->text() : "") << '\n';
      break;
    case ControlKind::ListBox:
    case ControlKind::Memo:
      break;
    default:
      out_ << (ctl->text ? ctl->text() : "") << '\n';
      return;
  }
  // Without a range the whole list is shown. Lines count from 0 and both ends are included: "2 4"
  // shows three lines.
  int a = 0, b = INT_MAX;
  if (!range.empty()) {
    auto [from, to] = Split(Trimmed(range));
    // Both ends must be given; a lone "3" leaves the second one empty, which ParseInt refuses.
    if (!ParseInt(from, a) || !ParseInt(Trimmed(to), b)) {
      err_ << "bad line range: " << Printable(range) << '\n';
      return;
    }
  }
  // The test for b < 0 catches ranges such as -5 to -2, which would be reversed once a is raised
  // to 0.
  if (b < a || b < 0) return;
  // A list that composes its lines composes only the ones asked for.
  if (ctl->lineRange) {
    for (const std::string& line : ctl->lineRange(std::max(a, 0), b)) out_ << line << '\n';
    return;
  }
  if (!ctl->lines) return;
  // Fetched once for the whole loop. The loop's size test also ends it when b is INT_MAX, long
  // before i could overflow.
  const std::vector<std::string> lines = ctl->lines();
  for (int i = std::max(a, 0); i <= b && i < static_cast<int>(lines.size()); ++i)
    out_ << lines[i] << '\n';
}

int64_t CliDriver::RunScript(int64_t limit) { return app_.script.RunTicks(limit); }

void CliDriver::PrintTop() {
  // Level 0 comes last, followed only by the error text when that is not blank.
  for (int i = 3; i >= 0; --i) out_ << calc().StackViewLine(i) << '\n';
  if (!Trimmed(calc().ERlabel).empty()) out_ << calc().ERlabel << '\n';
}

RunEnd CliDriver::Run(LineReader& in, bool interactive) {
  std::string line;
  if (interactive) PrintTop();
  // The output is tested first, so once it has failed no further input line is taken or acted on.
  while (out_ && in.Next(line)) {
    if (echo) {
      std::string_view shown = line;
      while (!shown.empty() && (shown.back() == '\r' || shown.back() == '\n'))
        shown.remove_suffix(1);
      out_ << "> " << shown << '\n';
    }
    Action(line);
    if (interactive) PrintTop();
  }
  // Flushed before the test, since a failed write of buffered text may show only now. An output
  // failure is reported ahead of an input failure.
  out_.flush();
  if (!out_) return RunEnd::OutputFailed;
  return in.error() ? RunEnd::InputFailed : RunEnd::Done;
}

RunEnd CliDriver::Run(std::istream& in, bool interactive) {
  // The callback lets the reader flush the driver's output. It holds this, which is sound because
  // the reader lives only for this call.
  LineReader reader(StreamSource(in), [this] { out_.flush(); });
  return Run(reader, interactive);
}

RunEnd CliDriver::Run(int fd, bool interactive) {
  LineReader reader(FdSource(fd), [this] { out_.flush(); });
  return Run(reader, interactive);
}

NumLocale LocaleFromC() {
  NumLocale loc;
  // Switches the whole process to the user's locale for a moment, so call this before other
  // threads depend on the locale. The fields are copied out before the switch back, which may
  // overwrite what localeconv points to.
  std::setlocale(LC_ALL, "");
  const lconv* lc = std::localeconv();
  // The C locale names no separators or currency: keep the calculator's defaults.
  if (lc->decimal_point && *lc->decimal_point) loc.decimalSep = lc->decimal_point;
  if (lc->thousands_sep && *lc->thousands_sep) loc.thousandSep = lc->thousands_sep;
  if (lc->currency_symbol && *lc->currency_symbol) loc.currency = lc->currency_symbol;
  // CHAR_MAX is how lconv marks a number the locale does not give; the default then stays.
  if (lc->frac_digits != CHAR_MAX) loc.currencyDecimals = lc->frac_digits;
  if (lc->p_cs_precedes != CHAR_MAX)
    loc.posCurrencyFormat = PosCurrencyCode(lc->p_cs_precedes, lc->p_sep_by_space > 0);
  if (lc->n_cs_precedes != CHAR_MAX)
    loc.negCurrencyFormat = NegCurrencyCode(lc->n_cs_precedes, lc->n_sep_by_space > 0,
                                            lc->n_sign_posn == CHAR_MAX ? 1 : lc->n_sign_posn);
  // Number text never goes through the C library; put it back to neutral.
  std::setlocale(LC_ALL, "C");
  return loc;
}

}  // namespace varnex
