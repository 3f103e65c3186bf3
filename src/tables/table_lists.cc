#include "tables/table_lists.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <optional>
#include <utility>

#include "core/file_read.h"
#include "core/numtext.h"
#include "core/units.h"
#include "eval/entryparse.h"

namespace varnex {

namespace {

std::string_view TrimEnds(std::string_view s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// What follows the first "=", trimmed; the whole trimmed line when there is no
// "=" and wholeWithout says so, else empty.
std::string ValueText(std::string_view line, bool wholeWithout) {
  const std::string_view t = TrimEnds(line);
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return wholeWithout ? std::string(t) : std::string();
  return std::string(TrimEnds(t.substr(eq + 1)));
}

// Calls at(k) for the position k of every CR and LF in bytes, in order,
// until it returns false. Sixteen bytes are looked at in one step.
template <typename At>
void ForEachLineEnd(std::string_view bytes, At at) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  for (; i + 16 <= bytes.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
    for (; mask != 0; mask &= mask - 1)
      if (!at(i + static_cast<std::size_t>(__builtin_ctz(mask)))) return;
  }
#endif
  for (; i < bytes.size(); ++i)
    if ((bytes[i] == '\r' || bytes[i] == '\n') && !at(i)) return;
}

}  // namespace

std::string RlisPath(const std::string& chosen) {
  const std::size_t slash = chosen.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // A dot counts only inside the file name: "data.v2/list" becomes "data.v2/list.RLIS", while
  // "data/list.txt" becomes "data/list.RLIS". The cut comes after the extension is added, so a
  // path that is too long loses its end, extension included.
  const std::size_t dot = chosen.rfind('.');
  std::string path = chosen;
  if (dot != std::string::npos && dot >= nameStart) path.erase(dot);
  path += ".RLIS";
  return Utf8LeftBytes(path, kMaxText);
}

std::string TableLabel(const std::string& path) {
  if (path.size() <= 18) return path;
  // A path of 30 bytes is shown from byte 11 on. The loop below can only move the start forward,
  // so the label may hold fewer than 19 bytes of the path.
  std::size_t from = path.size() - 19;
  // Start on a whole UTF-8 character, so the label stays readable text.
  while (from < path.size() && (static_cast<unsigned char>(path[from]) & 0xC0) == 0x80) ++from;
  return ".." + path.substr(from);
}

TableLines::TableLines(std::initializer_list<std::string_view> lines) {
  std::string bytes;
  for (std::string_view l : lines) (bytes += l) += '\n';
  std::string why;
  Split(std::move(bytes), *this, why);
}

std::string_view TableLines::operator[](std::size_t k) const {
  const uint32_t from = starts_[k];
  uint32_t end = starts_[k + 1] - 1;  // the last byte of the line end
  if (bytes_[end] == '\n' && end > from && bytes_[end - 1] == '\r') --end;
  return std::string_view(bytes_).substr(from, end - from);
}

std::vector<std::string> TableLines::Copy() const {
  std::vector<std::string> lines;
  lines.reserve(size());
  for (std::size_t k = 0; k < size(); ++k) lines.emplace_back((*this)[k]);
  return lines;
}

bool TableLines::Split(std::string bytes, TableLines& out, std::string& why) {
  // Every line gets its line end, so a line ends where the next one starts.
  if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') bytes.push_back('\n');
  // A line takes one byte at least; pages reserved beyond the lines found
  // are never touched.
  std::vector<uint32_t> starts;
  starts.reserve(std::min(bytes.size(), kTableLinesMax) + 1);
  std::size_t line = 0;  // where the current line starts
  bool fine = true;
  // One scan over the bytes for both CR and LF (a CR LF is one line end).
  ForEachLineEnd(bytes, [&](std::size_t at) {
    if (at < line) return true;  // the LF of a CR LF
    if (starts.size() == kTableLinesMax) {
      why = "more than " + std::to_string(kTableLinesMax) + " lines";
      return fine = false;
    }
    if (at - line > kTableLineBytesMax) {
      why = "line " + std::to_string(starts.size() + 1) + " is longer than " +
            std::to_string(kTableLineBytesMax) + " bytes";
      return fine = false;
    }
    starts.push_back(static_cast<uint32_t>(line));
    line = at + 1 + (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n');
    return true;
  });
  if (!fine) return false;
  starts.push_back(static_cast<uint32_t>(bytes.size()));
  out.bytes_ = std::move(bytes);
  out.starts_ = std::move(starts);
  return true;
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
  list.lines = [&t] { return t.lines.Copy(); };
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
  FileBytes f = ReadWholeFile(path, kFileBytesMax);
  std::string why = f.why;
  TableLines lines;
  if (f.status == FileBytes::Read && !TableLines::Split(std::move(f.bytes), lines, why))
    f.status = FileBytes::Refused;
  if (f.status == FileBytes::Refused) {
    // A pipe, a device, a folder or an oversized file leaves the table as it was.
    c_.host.Message("cannot read " + path + ": " + why);
    return;
  }
  t.lines = std::move(lines);  // empty when the file cannot be read
  t.selected = -1;
  ++t.loads;
  t.lookup.reset();
  t.fit.reset();
  t.path = f.status == FileBytes::Read ? path : std::string();
  c_.MarkDirty(rTables);
  if (f.status != FileBytes::Read) {
    c_.host.Message("cannot read " + path);
    return;
  }
  if (t.lines.size() > 1) t.label = TableLabel(path);
}

void TableLists::Select(TableList& t, int line) {
  // Any line outside the list, or any line of an empty list, becomes -1, so other code may index
  // lines with a selection that is not negative.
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
  t.edit = IntText7(t.selected).substr(4) + " " + std::string(t.lines[t.selected]);
}

void TableLists::ListDblClick(TableList& t) {
  if (!c_.RecordCommand(nullptr)) return;
  if (t.selected < 0) return;
  const std::string_view line = t.lines[t.selected];
  if (line.find('=') == std::string_view::npos) return;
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
