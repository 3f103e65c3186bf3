#include "tables/table_lists.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <optional>
#include <utility>

#include "core/file_read.h"
#include "core/numtext.h"
#include "core/units.h"
#include "eval/entryparse.h"

namespace varnex {

namespace {

std::string TrimEnds(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// What follows the first "=", trimmed; the whole trimmed line when there is no
// "=" and wholeWithout says so, else empty.
std::string ValueText(const std::string& line, bool wholeWithout) {
  const std::string t = TrimEnds(line);
  const std::size_t eq = t.find('=');
  if (eq == std::string::npos) return wholeWithout ? t : std::string();
  return TrimEnds(t.substr(eq + 1));
}

}  // namespace

std::string RlisPath(const std::string& chosen) {
  const std::size_t slash = chosen.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = chosen.rfind('.');
  std::string path = chosen;
  if (dot != std::string::npos && dot >= nameStart) path.erase(dot);
  path += ".RLIS";
  return Utf8LeftBytes(path, kMaxText);
}

std::string TableLabel(const std::string& path) {
  if (path.size() <= 18) return path;
  std::size_t from = path.size() - 19;
  // Start on a whole UTF-8 character, so the label stays readable text.
  while (from < path.size() && (static_cast<unsigned char>(path[from]) & 0xC0) == 0x80) ++from;
  return ".." + path.substr(from);
}

void TableLineReader::Feed(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const char ch = bytes[i];
    if (afterCr_ && ch == '\n') {
      afterCr_ = false;
      ++i;
      continue;
    }
    afterCr_ = false;
    const std::size_t end = bytes.find_first_of("\r\n", i);
    pending_.append(bytes.substr(i, end == std::string_view::npos ? end : end - i));
    if (end == std::string_view::npos) break;
    lines.push_back(std::move(pending_));
    pending_.clear();
    afterCr_ = bytes[end] == '\r';
    i = end + 1;
  }
}

void TableLineReader::End() {
  if (!pending_.empty()) lines.push_back(std::move(pending_));
  pending_.clear();
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  TableLineReader r;
  r.Feed(bytes);
  r.End();
  return std::move(r.lines);
}

TableLists::TableLists(Calculator& c) : c_(c) {
  // The pointer tests come after the recording check; only @B takes a backup.
  c.AddCommand({.component = "TABELLEATAbutton",
                .group = 1,
                .caption = "@A",
                .handler = [this](Calculator&, Sender) { return TABELLEATAbuttonClick(); },
                .panel = "CommandRow",
                .hint = "replace the line number on TOS by that line's value in table A",
                .effect = Effect::ReplaceTos,
                .echo = Echo::Yes,
                .check = [this](Calculator&) { return TABELLEATApointer(); }});
  c.AddCommand({.component = "TABELLEATBbutton",
                .group = 1,
                .caption = "@B",
                .handler = [this](Calculator&, Sender) { return TABELLEATBbuttonClick(); },
                .panel = "CommandRow",
                .hint = "replace the line number on TOS by table B's value, interpolated",
                .effect = Effect::ReplaceTos,
                .backup = true,
                .echo = Echo::Yes,
                .check = [this](Calculator&) { return TABELLEATBpointer(); }});
  c.AddCommand({"TABELLE1button", 0, "tblA", nullptr, Shown::Always, false,
                [this](Calculator&, Sender) {
                  Load(A);
                  return Outcome::Ended();
                },
                "TABELLENbrett", "load table A from a .RLIS file"});
  c.AddCommand({"TABELLE2button", 0, "tblB", nullptr, Shown::Always, false,
                [this](Calculator&, Sender) {
                  Load(B);
                  return Outcome::Ended();
                },
                "TABELLENbrett", "load table B from a .RLIS file"});
  AddControls(A, "1");
  AddControls(B, "2");
}

void TableLists::AddControls(TableList& t, const char* n) {
  const std::string base = std::string("TABELLE") + n;
  Control list = ListBoxControl(base + "ListBox", rTables);
  list.lines = [&t] { return t.lines; };
  list.selected = [&t] { return t.selected; };
  list.select = [this, &t](int line) { ListClick(t, line); };
  list.dblclick = [this, &t](int line) {
    ListClick(t, line);
    ListDblClick(t);
  };
  c_.controls.Add(std::move(list));

  Control label = LabelControl(base + "label", rTables);
  label.text = [&t] { return t.label; };
  c_.controls.Add(std::move(label));

  Control edit = EditControl(base + "edit", rTables);
  edit.text = [&t] { return t.edit; };
  c_.controls.Add(std::move(edit));
}

void TableLists::Load(TableList& t) {
  const std::optional<std::string> chosen = c_.host.OpenFile("*.RLIS");
  if (chosen) LoadFile(t, *chosen);
}

void TableLists::LoadFile(TableList& t, const std::string& chosen) {
  const std::string path = RlisPath(chosen);
  std::string why;
  const int fd = OpenForReading(path, kFileBytesMax, why);
  if (fd < 0) {
    // A pipe, a device, a folder or an oversized file leaves the table as it was.
    if (why == "not a file" || why.starts_with("larger")) {
      c_.host.Message("cannot read " + path + ": " + why);
      return;
    }
    t.lines.clear();
    t.selected = -1;
    ++t.loads;
    t.lookup.reset();
    t.path.clear();
    c_.MarkDirty(rTables);
    c_.host.Message("cannot read " + path);
    return;
  }
  // Lines go straight into the list, chunk by chunk: no second copy of the file.
  TableLineReader reader;
  char buf[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    reader.Feed(std::string_view(buf, static_cast<std::size_t>(n)));
    if (reader.lines.size() > kTableLinesMax) {
      why = "more than " + std::to_string(kTableLinesMax) + " lines";
      ok = false;
      break;
    }
  }
  ::close(fd);
  if (!ok) {
    c_.host.Message("cannot read " + path + (why.empty() ? "" : ": " + why));
    return;
  }
  reader.End();
  t.lines = std::move(reader.lines);
  t.selected = -1;
  ++t.loads;
  t.lookup.reset();
  t.path = path;
  c_.MarkDirty(rTables);
  if (t.lines.size() > 1) t.label = TableLabel(path);
}

void TableLists::Select(TableList& t, int line) {
  t.selected = (line >= 0 && line < static_cast<int>(t.lines.size())) ? line : -1;
  c_.MarkDirty(rTables);
}

void TableLists::Refuse(TableList& t, const std::string& message) {
  t.lookup.reset();
  c_.MarkDirty(rTables);
  c_.ShowError(message);
}

void TableLists::ListClick(TableList& t, int line) {
  Select(t, line);
  if (t.selected < 0) return;
  t.edit = IntText7(t.selected).substr(4) + " " + t.lines[t.selected];
}

void TableLists::ListDblClick(TableList& t) {
  if (!c_.RecordCommand(nullptr)) return;
  if (t.selected < 0) return;
  const std::string& line = t.lines[t.selected];
  if (line.find('=') == std::string::npos) return;
  c_.SetEntryText(ValueText(line, false));
}

bool TableLists::LineValue(const TableList& t, int k, Cell& target) const {
  const std::string text = ValueText(t.lines[k], true);
  if (text.empty()) return false;
  target = CellInit();
  // A value understood only in part reads as one that does not evaluate.
  if (!ParseEntry(text, target, c_.Eval())) {
    target.Re = 0;
    target.ReValid = false;
    target.Im = 0;
    target.ImValid = false;
  }
  return true;
}

bool TableLists::TABELLEATApointer() {
  const Cell& tos = c_.stack.DataStack[0];
  if (!(CellImOrZero(tos) == 0)) {
    Refuse(A, "@A pointer is complex");
    return false;
  }
  const Ext i = RoundHalfEven(tos.Re);
  if (!(i >= 0 && i < static_cast<Ext>(A.lines.size()))) {
    Refuse(A, "@A pointer " + IntText7(ShownIndex(i)) + " is out of range");
    return false;
  }
  pendingLine_ = static_cast<int>(i);
  pendingValue_ = tos;
  const bool read = LineValue(A, pendingLine_, pendingValue_);
  // No backup is taken for @A, so the frame's result check cannot undo it: check first.
  if (!FiniteCell(pendingValue_)) {
    Refuse(A, "@A result out of range");
    return false;
  }
  // An empty value text leaves the pointer: there is no point of the table to mark.
  pendingLookup_.reset();
  if (read) pendingLookup_ = TableLookup{i, pendingValue_};
  return true;
}

Outcome TableLists::TABELLEATAbuttonClick() {
  Select(A, pendingLine_);
  A.lookup = pendingLookup_;
  return Outcome::Of(pendingValue_);
}

bool TableLists::TABELLEATBpointer() {
  const Cell& tos = c_.stack.DataStack[0];
  if (!(CellImOrZero(tos) == 0)) {
    Refuse(B, "@B pointer is complex");
    return false;
  }
  const Ext i = std::trunc(tos.Re);
  const Ext f = tos.Re - i;  // negative for a negative pointer
  const Ext j = f > 0.001L ? i + 1 : i;
  if (!(i >= 0 && j < static_cast<Ext>(B.lines.size()))) {
    Refuse(B, "@B pointer " + IntText7(ShownIndex(j)) + " is out of range");
    return false;
  }
  const int lo = static_cast<int>(i);
  Cell value = tos;
  bool read = true;
  if (j == i) {
    read = LineValue(B, lo, value);
  } else {
    Cell a = CellInit(), b = CellInit(), w1 = CellInit(), w2 = CellInit();
    LineValue(B, lo, a);
    LineValue(B, lo + 1, b);
    w1.Re = 1 - f;
    w2.Re = f;
    value = CellAdd(CellMul(a, w1), CellMul(b, w2));
  }
  if (!FiniteCell(value)) {
    Refuse(B, "@B result out of range");
    return false;
  }
  pendingLine_ = lo;
  pendingValue_ = value;
  pendingLookup_.reset();
  if (read) pendingLookup_ = TableLookup{j == i ? i : i + f, value};
  return true;
}

Outcome TableLists::TABELLEATBbuttonClick() {
  Select(B, pendingLine_);
  B.lookup = pendingLookup_;
  return Outcome::Of(pendingValue_);
}

}  // namespace varnex
