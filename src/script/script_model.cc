// The line format and the searches that link lines by their texts.
#include <algorithm>
#include <cstring>

#include "script/script_engine.h"

namespace varnex {

namespace {

// KindNameText indexes this table directly with the kind value, so the order must follow the
// numeric order of the kinds, with the entry for fend last, since fend is the upper bound tested
// there.
constexpr const char* kKindNames[] = {
    "fundef",  "ferr",   "fnull",     "fhalt",   "fbad", "fcmd", "fcomment", "fnum", "ffix",
    "fcconst", "fconst", "fcall",     "fword",   "fret", "fjmp", "flabel",   "fif",  "felse",
    "fendif",  "fwhile", "fendwhile", "frepeat", "unkn", "fdo",  "floop",    "fend"};

// The size test comes first because memcmp would otherwise read past the end of a shorter s.
bool StartsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && std::memcmp(s.data(), p.data(), p.size()) == 0;
}

bool IsEnd(std::string_view line) { return line.size() == 13 && Body(line) == ">END"; }

// Lines are handled as texts of at most 255 characters.
std::string_view Cut(const std::string& line) {
  // The result is a view into line, so it must not outlive that string or a change to it.
  return std::string_view(line).substr(0, std::min(line.size(), kMaxText));
}

}  // namespace

const char* KindNameText(int kind) {
  if (kind < 0 || kind > fend) return "unkn";
  return kKindNames[kind];
}

std::string SerialDigits(int32_t n) {
  // The % of a negative number is negative or zero in C++, hence the added 1000 and second
  // remainder: -1 gives 999, 1000 gives 000 and 7 gives 007.
  const int32_t m = ((n % 1000) + 1000) % 1000;
  return {static_cast<char>('0' + m / 100), static_cast<char>('0' + m / 10 % 10),
          static_cast<char>('0' + m % 10)};
}

LineModes ParseModes(std::string_view line) {
  // Columns past the end of a short line read as blank, which leaves their flags off. The columns
  // are those MakePrefix writes.
  const auto at = [&](std::size_t i) { return i < line.size() ? line[i] : ' '; };
  LineModes m;
  if (at(0) == 'd') m.angle = static_cast<int8_t>(AngleMode::Deg);
  if (at(0) == 'p') m.angle = static_cast<int8_t>(AngleMode::Pi);
  if (at(0) == 'h') m.angle = static_cast<int8_t>(AngleMode::Hyper);
  m.j = at(2) == 'j';
  m.store = at(3) == '!';
  m.dropAfter = at(4) == 'd';
  return m;
}

bool ValidName(std::string_view text) {
  if (text.empty() || text[0] < 'A' || text[0] > 'Z') return false;
  for (char ch : text)
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_')) return false;
  return true;
}

// Besides returning the digits, this stores them in CompIXlabel and marks the labels for
// redrawing; SerialDigits does the conversion without that effect.
std::string ScriptEngine::SerialText(int32_t n) {
  CompIXlabel = SerialDigits(n);
  c_.MarkDirty(rLabels);
  return CompIXlabel;
}

std::string ScriptEngine::MakePrefix() const {
  std::string p(kPrefixLen, ' ');
  // Hyper is tested before the angle factor, so a line made in hyperbolic mode gets h whichever
  // factor is in force.
  p[0] = c_.Hyper() ? 'h' : (c_.AngleFactor == 1 ? 'p' : 'd');
  p[2] = c_.JCheckbox ? 'j' : 'a';
  p[3] = c_.STOREDROPCheckBox ? '!' : '_';
  p[4] = c_.DROPAFTERcheckbox ? 'd' : '^';
  return p;
}

void ScriptEngine::SetModes(const LineModes& m) {
  // A negative angle means the line names no angle mode, and the current one stays.
  if (m.angle >= 0 && m.angle != static_cast<int8_t>(c_.angleMode))
    c_.SetAngleMode(static_cast<AngleMode>(m.angle));
  if (m.j != c_.JCheckbox || m.store != c_.STOREDROPCheckBox ||
      m.dropAfter != c_.DROPAFTERcheckbox) {
    c_.SetJCheckbox(m.j);
    c_.SetSTOREDROPCheckBox(m.store);
    c_.SetDROPAFTERcheckbox(m.dropAfter);
  }
}

// Returns the 0-based index of the first line whose body equals target, and the section that line
// is in. Index 0 also means "not found", so callers test for > 0 and cannot detect a match on the
// first line this way. After a miss the section is the one still open at the end of the script.
std::pair<int, std::string> ScriptEngine::FindLine(std::string_view target) const {
  const int n = static_cast<int>(ScriptLines.size());
  std::string_view section;
  if (n <= 2) return {0, std::string()};
  int clearMark = -2;
  for (int i = 0; i < n; ++i) {
    const std::string_view line = Cut(ScriptLines[i]);
    std::string_view body = Body(line);
    if (!body.empty() && body[0] == '#') {
      // A constant is matched by its name alone: a body "#RATE=5" is compared as "#RATE".
      const std::size_t eq = body.find('=', 1);
      if (eq != std::string_view::npos) body = body.substr(0, eq);
    }
    if (StartsWith(body, ">START")) section = ">START";
    if (!body.empty() && body[0] == ':') section = Body(line);
    // The section is cleared one line late, so the ';' line itself still reports the word it
    // closes. The clearing also runs after a new section is set, so a ':' line directly below a
    // ';' or '#' line would lose its section at once.
    if (!body.empty() && (body[0] == ';' || body[0] == '#')) clearMark = i + 1;
    if (i == clearMark) section = {};
    if (body == target) return {i, std::string(section)};
  }
  return {0, std::string(section)};
}

std::pair<int, int32_t> ScriptEngine::FindWord(std::string_view callLine) const {
  const std::string_view body = Body(callLine.substr(0, std::min(callLine.size(), kMaxText)));
  if (ScriptLines.size() <= 1 || body.size() < 7) return {-1, 0};
  // The body is '*', the name, then six characters of serial. In "*AREA (012)", 11 long, the name
  // is the 4 characters from 1 and the serial the 3 from 7.
  const std::string_view name = body.substr(1, body.size() - 7);
  const int32_t serial = IntegerIn(body.substr(body.size() - 4, 3));
  for (std::size_t i = 0; i < ScriptLines.size(); ++i) {
    const std::string_view b = Body(Cut(ScriptLines[i]));
    if (b.size() == name.size() + 1 && b[0] == ':' && b.substr(1) == name)
      return {static_cast<int>(i) + 2, serial};
  }
  return {-1, serial};
}

// Returns the 1-based number of the line that control goes to from this one, or -1. It also puts
// the wanted text on Label2, even after a miss, and updates kind; ComputeLineInfo reads Label2
// right after the call.
int ScriptEngine::FindPartner(std::string_view line, int& kind) {
  if (ScriptLines.size() < 2) return -1;
  std::string_view body = Body(line.substr(0, std::min(line.size(), kMaxText)));
  std::string_view key = body, suffix;
  // A serial suffix " (NNN)" whose parenthesis is the line's first.
  if (body.size() >= 6 && body[body.size() - 5] == '(' &&
      std::find(body.begin(), body.end() - 5, '(') == body.end() - 5) {
    suffix = body.substr(body.size() - 6);
    key = body.substr(0, body.size() - 6);
  }
  std::string_view label;
  if (StartsWith(body, "JMP")) {
    label = body.size() > 4 ? body.substr(4) : std::string_view();
    key = "JMP";
  }
  struct Row {
    std::string_view key;
    std::string_view target;
    int kind;
    int offset;
  };
  static constexpr Row kRows[] = {
      {"-IF", "-ELSE", fif, 1},
      {"-ELSE", "-ENDIF", felse, 1},
      {"-ENDIF", "-IF", fendif, 0},
      {"-WHILE", "-ENDWHILE", fwhile, 1},
      {"-ENDWHILE", "-WHILE", fendwhile, 0},
      {"-REPEAT", "-UNTIL", frepeat, 0},
      {"-UNTIL", "-REPEAT", funtil, 1},
      {"-DO", "-LOOP", fdo, 0},
      {"-LOOP", "-DO", floop, 1},
  };
  // The target is first + second, compared in place: no copy on the run's
  // hot path.
  std::string_view first = body, second;
  // A body that matches no row and no case below is searched for as it stands, giving the line
  // after its first occurrence and leaving kind unchanged.
  int newKind = kind, offset = 1;
  bool known = false;
  for (const Row& r : kRows) {
    if (key == r.key) {
      first = r.target;
      second = suffix;
      newKind = r.kind;
      offset = r.offset;
      known = true;
      break;
    }
  }
  if (!known) {
    if (key == "-HALT") {
      first = "-HALT";
      newKind = fhalt;
      offset = 0;
    } else if (key == "JMP") {
      first = ">";
      second = label;
      newKind = fjmp;
      // "JMP END" lands on the >END line itself, while other jumps go to the line after their
      // label.
      offset = label == "END" ? 0 : 1;
    }
  }
  const std::size_t size = first.size() + second.size();
  int result = -1;
  for (std::size_t i = 0; i < ScriptLines.size(); ++i) {
    const std::string_view b = Body(Cut(ScriptLines[i]));
    // With the sizes equal, the two parts cannot overlap or leave a gap, so the three tests
    // together amount to comparing with the joined text.
    if (b.size() == size && b.starts_with(first) && b.ends_with(second)) {
      result = static_cast<int>(i) + 1 + offset;
      break;
    }
  }
  c_.SetLabel2(first, second);
  if (newKind != kind) KindName(newKind);
  kind = newKind;
  return result;
}

std::pair<std::string, int> ScriptEngine::EnclosingSection() const {
  return SectionAt(ScriptCursor);
}

std::pair<std::string, int> ScriptEngine::SectionAt(int cursor) const {
  std::string_view name;
  int index = -1;
  const int n = static_cast<int>(ScriptLines.size());
  for (int i = 0; i < n && (i == 0 || i < cursor); ++i) {
    const std::string_view line = Cut(ScriptLines[i]);
    const std::string_view body = Body(line);
    if (StartsWith(body, ">START") || StartsWith(body, ":")) {
      name = body;
      index = i;
    }
    if (IsEnd(line) || StartsWith(body, ";")) name = {};
  }
  return {std::string(name), index};
}

void ScriptEngine::ShowLineInfo() {
  infoStale_ = false;
  ComputeLineInfo(ScriptCursor);
}

const ScriptEngine::LineInfoLabels& ScriptEngine::LineInfo() {
  if (infoStale_) {
    infoStale_ = false;
    // The labels were due for the line that last executed; its partner's
    // texts on Label2 and ForthTypLabel were replaced by the step.
    const std::string label2 = c_.Label2();
    const int kind = forthKind_;
    ComputeLineInfo(infoAt_);
    c_.SetLabel2(label2);
    forthKind_ = kind;
  }
  return info_;
}

void ScriptEngine::ComputeLineInfo(int at) {
  info_.to.clear();
  info_.from.clear();
  TOlabelHot = FROMlabelHot = false;
  c_.MarkDirty(rLabels);
  if (ScriptLines.size() < 2) {
    info_.slineno = " empty";
    return;
  }
  const int line = at + 1;
  info_.slineno = IntText7(line);
  info_.scall = SectionAt(at).first;
  if (at < 0 || at >= static_cast<int>(ScriptLines.size())) return;
  const std::string& text = ScriptLines[at];
  const char k = KindChar(text);
  if (k == '*') {
    const auto [p, serial] = FindWord(text);
    info_.to = p > 0 ? IntText7(p) + IntText7(serial) : "???";
  } else if (k == '-') {
    int kind = fend;
    const int p = FindPartner(text, kind);
    if (p == -1) {
      info_.to = "???";
    } else if (p < line) {
      info_.from = c_.Label2() + IntText7(p);
      FROMlabelHot = true;
    } else {
      info_.to = c_.Label2() + IntText7(p);
      TOlabelHot = true;
    }
  }
}

}  // namespace varnex
