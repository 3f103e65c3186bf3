/*
 * Turns the calculator's stacks, registers and entry history into keyed lines of text and back.
 * StateFileLines writes them, and ReadStateText cuts a file's bytes into lines and feeds them to a
 * StateReader. A line carries no index: the reader counts the lines of each key, so the order
 * within a key decides which cell or register a value lands in. Finish has to follow the last
 * line, because it clears the I-stack cells above the depth that was read.
 */
#include "persist/state_file.h"

#include <algorithm>
#include <cmath>

#include "core/file_read.h"
#include "core/units.h"
#include "eval/entryparse.h"
#include "persist/text_file.h"

namespace varnex {

namespace {

constexpr int kRegisterSlots = static_cast<int>(kRegisterCount);
// As many items as the entry line keeps, so a restart loses none.
constexpr int kHistoryRead = kEntryHistoryMax;

// A line break inside a name or an entry would start a line of its own, with
// a key of its choosing, when the file is read back.
std::string OneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char ch) { return ch == '\r' || ch == '\n'; }, ' ');
  return text;
}

// Only "." and "," read back as decimal separators; any other separator
// would make the file unreadable.
NumLocale SaveLocale(const NumLocale& loc) {
  NumLocale s = loc;
  if (s.decimalSep != ",") s.decimalSep = ".";
  return s;
}

// As many digits as an extended value needs to read back bit for bit.
std::string SaveNumber(Ext v, const NumLocale& loc) { return RoundTripText(v, loc); }

// The field packs four hexadecimal digits: two for Precision, one each for
// Digits and Format; a value beyond its digit would spill into its neighbour.
uint16_t SettingsField(const RegSTyp& p) {
  // Precision 2, Digits 10 and Format 3 give 512 + 160 + 3 = 675, which is 02A3 in hexadecimal.
  // The "RC " branch of StateReader::Line takes the same columns apart.
  const int digits = std::min<int>(p.Digits, 15);
  const int format = std::clamp<int32_t>(p.Format, 0, 15);
  return static_cast<uint16_t>(p.Precision * 256 + digits * 16 + format);
}

// A line shorter than three characters yields a shorter substr and simply does not match.
bool HasKey(std::string_view line, std::string_view key) { return line.substr(0, 3) == key; }

bool TakeSuffix(std::string& t, char ch) {
  if (t.empty() || t.back() != ch) return false;
  t.pop_back();
  return true;
}

}  // namespace

// Only the degree and pi kinds leave a suffix. A complex cell of any other kind is written bare
// and comes back as kindKart.
std::string CellSaveText(const Cell& c, const NumLocale& loc) {
  const NumLocale s = SaveLocale(loc);
  std::string text = SaveNumber(c.Re, s);
  if (!c.ImValid) return text;
  text += "+j" + SaveNumber(c.Im, s);
  if (c.Kind == kindDeg) text += 'd';
  if (c.Kind == kindPi) text += 'p';
  return text;
}

// The suffix is taken off before ParseEntry sees the text, and it counts only when an imaginary
// part was found; a real cell becomes kindOdim with Im 0. With hKind -1 an "h" stays in the text
// for the parser to judge.
bool CellFromSaveText(std::string_view rest, int32_t hKind, const EvalContext& ctx, Cell& out) {
  std::string t = TrimBlanks(rest);
  char note = 0;
  if (TakeSuffix(t, 'p')) note = 'p';
  if (TakeSuffix(t, 'd')) note = 'd';
  if (hKind >= 0 && TakeSuffix(t, 'h')) note = 'h';
  out = CellInit();
  ParseEntry(t, out, ctx);
  out.Kind = kindOdim;
  if (out.ImValid) {
    out.Kind = kindKart;
    if (note == 'p') out.Kind = kindPi;
    if (note == 'd') out.Kind = kindDeg;
    if (note == 'h') out.Kind = hKind;
  }
  if (!out.ImValid) out.Im = 0;
  return out.ReValid && IsFinite(out.Re) && IsFinite(out.Im);
}

std::vector<std::string> StateFileLines(const Calculator& c, const std::string* scriptFileName) {
  std::vector<std::string> lines;
  lines.reserve(720 + c.EntryHistory.size());
  const NumLocale& loc = c.locale;
  // Heading lines start with "---", which matches no key, so the reader passes over them.
  lines.push_back("----stack values");
  for (const Cell& cell : c.stack.DataStack) lines.push_back("ST " + CellSaveText(cell, loc));
  lines.push_back("---->R I stack values:");
  for (const Cell& cell : c.stack.IStack) lines.push_back("IS " + CellSaveText(cell, loc));
  lines.push_back("---->R I stack depth:");
  lines.push_back("ID " + IntText4(c.stack.IStackDepth));
  if (scriptFileName) {
    lines.push_back("----scriptfile:");
    lines.push_back("SF " + OneLine(*scriptFileName));
  }
  lines.push_back("----register values:");
  for (const Cell& cell : c.regs.RegCells) lines.push_back("RV " + CellSaveText(cell, loc));
  lines.push_back("----register comments:");
  for (const RegSTyp& p : c.regs.RegProps)
    lines.push_back("RC " + HexText4(SettingsField(p)) + " " + OneLine(p.Name));
  if (!c.EntryHistory.empty()) {
    lines.push_back("----entry line history:");
    for (const std::string& item : c.EntryHistory) lines.push_back("EH " + OneLine(item));
  }
  // This must stay equal to kEndLine: a recovery file of the state is recognized as complete by
  // it, and RecoveryText adds none of its own.
  lines.push_back("----end");
  return lines;
}

StateReader::StateReader(Calculator& c, std::string* scriptFileName)
    : c_(c), scriptFileName_(scriptFileName) {
  // Emptied first, so that the "EH " lines do not pile onto the history already there.
  c_.SetEntryHistory({});
}

void StateReader::Line(std::string_view line) {
  const std::string_view rest = line.size() > 3 ? line.substr(3) : std::string_view();
  StackMachine& s = c_.stack;
  Cell cell;
  if (HasKey(line, "ST ")) {
    if (st_ < kStackSize) {
      if (CellFromSaveText(rest, kindOdim, c_.Eval(), cell)) {
        s.SetCell(st_, cell);
        // The depth ends up just above the last cell that is not zero: with cells 0 and 2 set and
        // cell 1 zero, it goes to 1 and then to 3.
        if (cell.Re != 0 || cell.Im != 0) s.SetDepth(st_ + 1);
      }
    }
    // The count moves on even when the value was refused, so one bad line does not shift the
    // following ones into wrong slots.
    ++st_;
  } else if (HasKey(line, "IS ")) {
    if (is_ < kStackSize && CellFromSaveText(rest, kindKart, c_.Eval(), cell))
      s.SetICell(is_, cell);
    ++is_;
  } else if (HasKey(line, "ID ")) {
    bool ok = true;
    // The range is tested before the cast, since converting an oversized value to int32_t is
    // undefined. 2.7 gives 2 and -1 gives 0.
    const Ext v = std::trunc(EvalPlain(TrimBlanks(rest), ok, c_.Eval()));
    // A NaN is no depth at all.
    s.SetIDepth(v >= kStackSize ? kStackSize : v > 0 ? static_cast<int32_t>(v) : 0);
  } else if (HasKey(line, "SF ")) {
    // Not trimmed, because blanks can belong to a file name.
    if (scriptFileName_) *scriptFileName_ = std::string(rest);
  } else if (HasKey(line, "RV ")) {
    if (rv_ < kRegisterSlots && CellFromSaveText(rest, -1, c_.Eval(), cell))
      c_.regs.SetCell(rv_, cell);
    ++rv_;
  } else if (HasKey(line, "RC ")) {
    if (rc_ < kRegisterSlots) {
      // "02A3 Rate" gives Precision 2, Digits 10, Format 3 and the name "Rate": four digits and a
      // blank are skipped by characters. A line with no name ends there and leaves it empty.
      const std::string t = TrimBlanks(rest);
      RegSTyp p;
      p.Precision = static_cast<uint8_t>(HexScan(t, 1, 2));
      p.Digits = static_cast<uint8_t>(HexScan(t, 3, 1));
      p.Format = HexScan(t, 4, 1);
      p.Name = t.substr(std::min(t.size(), Utf8Left(t, 5).size()));
      c_.regs.SetProps(rc_, p);
    }
    ++rc_;
  } else if (HasKey(line, "EH ")) {
    if (eh_ < kHistoryRead) {
      std::string item = TrimBlanks(rest);
      if (item != kEntryPlaceholder) c_.AddEntryHistory(std::move(item));
    }
    ++eh_;
  }
}

void StateReader::Finish() {
  StackMachine& s = c_.stack;
  // With a depth of 2, cells 0 and 1 stay and the rest are reset. The clamp keeps the start index
  // inside the stack whatever depth is stored.
  for (int i = std::clamp(s.IStackDepth, 0, kStackSize); i < kStackSize; ++i)
    s.SetICell(i, CellInit());
  c_.MarkDirty(rStack | rRegs | rEntry | rLabels);
}

void ReadStateText(Calculator& c, std::string_view bytes, std::string* scriptFileName,
                   std::vector<std::string>* probe) {
  if (probe) probe->clear();
  StateReader reader(c, scriptFileName);
  ForEachLine(bytes, kStateLineMax, [&](std::string_view line) {
    // The probe gets the line as already cut, and as a copy, because the view points into the
    // splitter's buffer, which is cleared after the call.
    if (probe && probe->size() < kProbeMax) probe->emplace_back(line);
    reader.Line(line);
  });
  reader.Finish();
}

bool ReadAllFromFile(Calculator& c, const std::string& path, std::string* scriptFileName,
                     std::vector<std::string>* probe) {
  const FileBytes f = ReadWholeFile(path, kStateBytesMax);
  // Checked before any StateReader exists, since its constructor already empties the entry
  // history.
  if (f.status != FileBytes::Read) {
    if (probe) probe->clear();
    return false;
  }
  ReadStateText(c, f.bytes, scriptFileName, probe);
  return true;
}

}  // namespace varnex
