#include "regentry/regentry.h"

#include <algorithm>

#include "core/units.h"
#include "eval/entryparse.h"

namespace varnex {

namespace {

// Bounds of the up-downs 1 to 5. Entry 0 of the table is a filler, so the up-down number is the
// index.
struct UpDownRange {
  int min, max;
};
// Precision 1..17 covers every distinct print; digits stop where the state
// file's field does.
constexpr UpDownRange kRanges[6] = {{0, 0}, {0, 299}, {0, 299}, {0, 299}, {1, 17}, {0, 15}};

constexpr const char* kFormatLetters[5] = {"G", "E", "f", "#", "\xE2\x82\xAC"};

int ClampReg(int32_t n) { return std::clamp<int32_t>(n, 0, kRegisterCount - 1); }

}  // namespace

// Digits beyond max are dropped from the end: "12345" with max 3 gives "123".
std::string DigitsOnly(const std::string& text, std::size_t max) {
  std::string d;
  for (char ch : text)
    if (ch >= '0' && ch <= '9' && d.size() < max) d += ch;
  return d;
}

RegEntryWindow::RegEntryWindow(Calculator& c) : c_(c) {
  FormCreate();
  AddControls();
}

void RegEntryWindow::FormCreate() {
  for (int k = 0; k < 3; ++k) {
    Histories[k].clear();
    EntryText[k].clear();
    NameLabel[k].clear();
    SkyBlue[k] = false;
  }
  c_.MarkDirty(rRegEntry);
}

void RegEntryWindow::ONeditChange(int k, const std::string& text) {
  EditText[k] = DigitsOnly(text, 3);
  // Only the register number is bounded; the edit keeps what was typed. "999" stays in the edit
  // while the line binds to the last register.
  const int n = ClampReg(IntScan(EditText[k]));
  TEntryP& line = EntryLines[k];
  line.RegNo = n;
  line.Value = c_.regs.RegCells[n];
  line.Props = c_.regs.RegProps[n];
  // Loading the register's own settings here means that a later CR writes them back unchanged
  // unless the user alters them.
  if (k == 0) {
    FloatFormatBar1Change(line.Props.Format);
    FloatEdit1 = TrimBlanks(IntText4(line.Props.Precision));
    FloatFdit1 = TrimBlanks(IntText4(line.Props.Digits));
  }
  SkyBlue[k] = true;
  ShowEntryLine(k);
}

// Replaces the entry text, so typed text that was not stored is lost when the line is bound again.
void RegEntryWindow::ShowEntryLine(int k) {
  const TEntryP& line = EntryLines[k];
  NameLabel[k] = line.Props.Name;
  // The value in the display format, without its kind tag: CR stores it back unchanged.
  const Cell& v = line.Value;
  const std::string im = v.ImValid ? CellPartText(v, true, c_.numFormat, c_.locale) : "";
  EntryText[k] = TrimBlanks(StackLine(CellPartText(v, false, c_.numFormat, c_.locale), im,
                                      v.ImValid, 42, -1, c_.locale.decimalSep));
  SkyBlue[k] = false;
  c_.MarkDirty(rRegEntry);
}

void RegEntryWindow::ENTRYcomboboxChange(int k, const std::string& text) {
  EntryText[k] = Utf8Left(text, kEntryMaxChars);
  SkyBlue[k] = true;
  c_.MarkDirty(rRegEntry);
}

void RegEntryWindow::ChooseHistoryItem(int k, int item) {
  if (item < 0 || item >= static_cast<int>(Histories[k].size())) return;
  ENTRYcomboboxChange(k, Histories[k][item]);
}

void RegEntryWindow::FloatFormatBar1Change(int position) {
  // FFLabel1 uses this as an index into five letters, and StoreEntryLine stores it as the format,
  // so it must stay within 0..4.
  FloatFormatBar1 = std::clamp(position, 0, 4);
  c_.MarkDirty(rRegEntry);
}

std::string RegEntryWindow::FFLabel1() const { return kFormatLetters[FloatFormatBar1]; }

// The text is evaluated into a local cell first. Empty text, a failed parse or a value that is not
// finite returns before anything changes, and SkyBlue keeps its state.
void RegEntryWindow::StoreEntryLine(int k) {
  const std::string t = TrimBlanks(EntryText[k]);
  if (t.empty()) return;
  Cell c = CellInit();
  if (!ParseEntry(t, c, c_.Eval())) return;
  // A value beyond the extended range is never stored: treated as not evaluated.
  if (!FiniteCell(c)) return;
  const int n = ClampReg(IntScan(EditText[k]));
  EntryLines[k].RegNo = n;
  EntryHistoryAdd(k, n, t);
  EntryLines[k].Value = c;
  c_.regs.SetCell(n, c);
  c_.regs.RegViewPending = n;
  if (k == 0) {
    // Starts from the register's present settings, so its name survives when format, precision and
    // digits are replaced.
    RegSTyp p = c_.regs.RegProps[n];
    p.Format = FloatFormatBar1;
    // As typed: every value of the two-digit edits prints (a precision above
    // 17 acts as 17). Only the digits are capped, at what the state file's
    // one hexadecimal digit keeps.
    p.Precision = static_cast<uint8_t>(std::clamp(IntScan(FloatEdit1), 0, 255));
    p.Digits = static_cast<uint8_t>(std::clamp(IntScan(FloatFdit1), 0, 15));
    c_.regs.SetProps(n, p);
  }
  SkyBlue[k] = false;
  c_.MarkDirty(rRegEntry);
}

void RegEntryWindow::EntryHistoryAdd(int k, int n, const std::string& t) {
  std::vector<std::string>& items = Histories[k];
  std::erase(items, std::string(kEntryPlaceholder));
  const std::string item = IntText4(n) + "*0+" + t;
  const std::string key = UpperAZ(t);
  bool matched = false;
  // Taking out item i and inserting at the front leaves the size and the items after i as they
  // were, so going on with i + 1 skips none.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (UpperAZ(items[i]) != key) continue;
    // The match gives up its place and the new item goes on top; the scan
    // goes on with the next position.
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    items.insert(items.begin(), item);
    matched = true;
  }
  // A match leaves the count as it was, so only this branch can pass the limit; the oldest item at
  // the end then falls out.
  if (!matched) {
    items.insert(items.begin(), item);
    if (items.size() > kRegEntryHistoryMax) items.erase(items.begin() + kRegEntryHistoryMax);
  }
  EntryText[k] = t;
  c_.MarkDirty(rRegEntry);
}

// Up-downs 1 to 3 map to the register edits 0 to 2. The number is not checked, so callers must
// pass 1 to 5.
std::string& RegEntryWindow::UpDownEdit(int updown) {
  if (updown == 4) return FloatEdit1;
  if (updown == 5) return FloatFdit1;
  return EditText[updown - 1];
}

// The position comes from the text each time: "999" in a register edit counts as 299.
int RegEntryWindow::UpDownPosition(int updown) const {
  const std::string& text = updown == 4   ? FloatEdit1
                            : updown == 5 ? FloatFdit1
                                          : EditText[updown - 1];
  return std::clamp(IntScan(text), kRanges[updown].min, kRanges[updown].max);
}

void RegEntryWindow::UpDownSet(int updown, int position) {
  const int p = std::clamp(position, kRanges[updown].min, kRanges[updown].max);
  if (updown <= 3) {
    // A register arrow takes the same path as typing, so each step binds the line to the new
    // register and shows its value.
    ONeditChange(updown - 1, std::to_string(p));
  } else {
    UpDownEdit(updown) = std::to_string(p);
    c_.MarkDirty(rRegEntry);
  }
}

// UpDownSet bounds the sum, so a step up from precision 17 stays at 17.
void RegEntryWindow::UpDownStep(int updown, int delta) {
  UpDownSet(updown, UpDownPosition(updown) + delta);
}

void RegEntryWindow::F4OnChange(bool checked) {
  CheckBox1 = checked;
  c_.MarkDirty(rModes | rRegEntry);
}

}  // namespace varnex
