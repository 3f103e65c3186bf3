/*
 * Turns calculator cells into fixed-width text lines and appends them to the collector, from TOS,
 * from the register range in the two edits, or from a range given by the two top stack cells. The
 * mode decides what PRINT does and whether the hooks set in the constructor print by themselves.
 * The bounds and digit counts live as text in the edits and are read again when a print needs
 * them. PrintTos and PrintLoop return true after dropping cells, and their callers then refresh
 * the stack or report a change.
 */
#include "print/printer.h"

#include <algorithm>
#include <limits>

#include "core/extmath.h"

namespace varnex {

namespace {

// Precision and digits are held in 8 bits; a larger typed value stays large.
uint8_t Byte(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

// The kind tag is added after the kPrintWidth columns requested from StackLine, so it takes no
// room from the number. The mask keeps the tag index within 0..3.
std::string PrintLine(const Cell& cell, const RegSTyp& rec, const NumLocale& loc) {
  const NumFormatSettings f{rec.Format, rec.Precision, rec.Digits};
  const std::string re = CellPartText(cell, false, f, loc);
  const std::string im = cell.ImValid ? CellPartText(cell, true, f, loc) : std::string();
  // The kind's tag ends the number as in the stack view: without it a
  // vector and its angle would read as a complex value on paper.
  return Utf8LeftBytes(StackLine(re, im, cell.ImValid, kPrintWidth, -1, loc.decimalSep) +
                           KindTag[cell.Kind & 3] + " " + rec.Name,
                       kMaxText);
}

// Looks at the first run of digits only to judge its size; IntScan does the reading. Up to nine
// significant digits always fit in 32 bits. Longer runs saturate: "4294967297" gives 2147483647
// instead of wrapping round to 1.
int32_t ScanEditNumber(const std::string& text) {
  const std::size_t first = text.find_first_of("0123456789");
  if (first == std::string::npos) return IntScan(text);
  std::size_t end = first;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  // Leading zeros do not count towards the length, so "00000000012" is still 12. The last digit is
  // kept even when it is zero.
  std::size_t lead = first;
  while (lead + 1 < end && text[lead] == '0') ++lead;
  if (end - lead > 9) {
    // Only a minus before the digits counts. Without one, find returns npos, which is not below
    // first.
    const bool negative = text.find('-') < first;
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    return negative ? -kMax : kMax;
  }
  return IntScan(text);
}

Printer::Printer(Calculator& c) : collector(c), c_(c) {
  AddCommands();
  AddPanelControls();
  c.hooks.printEcho = [this] {
    if (mode != PrintMode::CtrlP) return;
    // PrintTos takes its legend from the entry line, so the echo text must be put there first.
    c_.SetEntryText(c_.EchoText);
    if (PrintTos()) c_.StackRefresh();
  };
  c.hooks.entryPushed = [this](const std::string&) {
    // The legend is what the entry line holds now (an E-pol echo replaced it).
    if (mode == PrintMode::CtrlP && PrintTos()) c_.StackRefresh();
  };
  c.hooks.registerStored = [this](int n) {
    // Storing into the last register of the range prints the whole range; storing into other
    // registers prints nothing.
    if (mode == PrintMode::Regs && n == PrintUntil) PrintRegRange();
  };
}

void Printer::ShowCollector() {
  collector.visible = true;
  PWIN3checkbox = true;
  c_.MarkDirty(rPrint | rModes);
}

// The echo switch is set together with the mode, so leaving CtrlP by whatever route also turns the
// echo off.
void Printer::SetMode(PrintMode m) {
  mode_ = m;
  c_.SetEchoPrints(m == PrintMode::CtrlP);
  c_.MarkDirty(rModes);
}

bool Printer::PrintTos() {
  ShowCollector();
  const int32_t p = ScanEditNumber(EditDezimals);
  const int32_t d = ScanEditNumber(FditDecimals);
  // This is a reference into the stack, so the line must be built before StackDrop moves the
  // cells.
  const Cell& tos = c_.stack.DataStack[0];
  RegSTyp rec;
  rec.Format = pformat;
  rec.Precision = Byte(p);
  rec.Digits = Byte(d);
  if (pformat == fmtE) {
    // One more digit; a saturated field must not overflow on the way.
    rec.Precision = Byte(p < 255 ? p + 1 : 255);
  } else if (pformat == fmtCurrency) {
    // Currency is kept for kindOdim only, with precision 2 and at most 3 digits: a typed 7 becomes
    // 3. Other kinds print in general format with the typed values.
    if (tos.Kind == kindOdim) {
      rec.Precision = 2;
      rec.Digits = Byte(std::min(d, 3));
    } else {
      rec.Format = fmtG;
    }
  }
  rec.Name = c_.EntryText;
  Append(PrintLine(tos, rec, c_.locale));
  if (!c_.DROPAFTERcheckbox) return false;
  c_.stack.StackDrop();
  c_.ClearEcho();
  return true;
}

int32_t Printer::RangeText(const std::string& text) { return ScanEditNumber(TrimBlanks(text)); }

// Does no range check: the callers must have ensured that from and last are valid registers. With
// from 5, last 40 and span 35, separators come before 10, 20, 30 and 40; starting at 10, none
// comes before 10.
void Printer::AppendRegisters(int32_t from, int32_t last, int32_t span) {
  const RegisterStore& r = c_.regs;
  for (int32_t i = from; i <= last; ++i) {
    if (i % 10 == 0 && i != from && span > 28) Append(IntText4(i) + "  -------------------");
    Append(PrintLine(r.RegCells[i], r.RegProps[i], c_.locale));
  }
}

void Printer::PrintRegRange() {
  PrintFrom = RangeText(PRINTfromregEdit);
  PrintUntil = RangeText(PRINTuntilregEdit);
  // The edits are rewritten before the check, so a refused range also shows the numbers that were
  // read.
  PRINTfromregEdit = IntText4(PrintFrom);
  PRINTuntilregEdit = IntText4(PrintUntil);
  c_.MarkDirty(rPrint);
  if (PrintFrom < 0 || PrintUntil > 299 || PrintUntil < PrintFrom) {
    c_.ShowError("Print Registers out of range");
    return;
  }
  ShowCollector();
  if (!collector.Lines().empty()) Append("");
  Append("Registers " + IntText4(PrintFrom) + " - " + IntText4(PrintUntil));
  AppendRegisters(PrintFrom, PrintUntil, PrintUntil - PrintFrom);
}

// TOS is the first register and NOS the limit, which is not printed itself: TOS 5 and NOS 8 print
// 5, 6 and 7. Both cells are dropped only after the lines are out; on an error they stay, and the
// mode goes to Off.
bool Printer::PrintLoop() {
  const Cell& tos = c_.stack.DataStack[0];
  const Cell& nos = c_.stack.DataStack[1];
  const IntArgResult a = IntArgInRange(tos, 0, 299);
  const IntArgResult b = IntArgInRange(nos, 0, 299);
  if (!a.ok || !b.ok) {
    c_.ShowError("Print loop limits out of range " + IntText4(ShownIndex(RoundHalfEven(tos.Re))) +
                 " " + IntText4(ShownIndex(RoundHalfEven(nos.Re))));
    SetMode(PrintMode::Off);
    return false;
  }
  const int32_t from = a.n, to = b.n;
  if (to - 1 < from) {
    c_.ShowError("Start " + IntText4(from) + "is higher than end " + IntText4(to - 1) +
                 "for register loop");
    SetMode(PrintMode::Off);
    return false;
  }
  ShowCollector();
  if (!collector.Lines().empty()) Append("");
  Append("printing registers " + IntText4(from) + " - " + IntText4(to - 1) + " in DO LOOP mode");
  AppendRegisters(from, to - 1, to - from);
  c_.stack.StackDrop();
  c_.stack.StackDrop();
  SetMode(PrintMode::Off);
  return true;
}

Outcome Printer::PRINT1buttonClick() {
  bool changed = false;
  switch (mode) {
    // Loop mode works once: the next PRINT prints TOS.
    case PrintMode::Loop:
      changed = PrintLoop();
      SetMode(PrintMode::Off);
      break;
    case PrintMode::Off:
    case PrintMode::CtrlP:
      changed = PrintTos();
      break;
    case PrintMode::Regs:
      PrintRegRange();
      break;
  }
  return changed ? Outcome::Changed() : Outcome::Ended();
}

Outcome Printer::PloopbuttonClick() { return PrintLoop() ? Outcome::Changed() : Outcome::Ended(); }

Outcome Printer::PSTRGPbuttonClick() {
  SetMode(PrintMode::CtrlP);
  return Outcome::Ended();
}

Outcome Printer::PSTRG0buttonClick() {
  SetMode(PrintMode::Off);
  return Outcome::Ended();
}

void Printer::PWIN3checkboxChange(bool on) {
  PWIN3checkbox = on;
  collector.visible = on;
  c_.MarkDirty(rPrint | rModes);
}

// Entering leaves the bare number for editing, so the placeholder "from" becomes "0"; Exit puts
// the IntText4 form back.
void Printer::PRINTfromregEditEnter() {
  PrintFrom = RangeText(PRINTfromregEdit);
  PRINTfromregEdit = TrimBlanks(IntText4(PrintFrom));
  fromCursor = 1;
  c_.MarkDirty(rPrint);
}

void Printer::PRINTfromregEditExit() {
  PrintFrom = RangeText(PRINTfromregEdit);
  PRINTfromregEdit = IntText4(PrintFrom);
  c_.MarkDirty(rPrint);
}

void Printer::PRINTuntilregEditEnter() {
  PrintUntil = RangeText(PRINTuntilregEdit);
  PRINTuntilregEdit = TrimBlanks(IntText4(PrintUntil));
  untilCursor = 0;
  c_.MarkDirty(rPrint);
}

void Printer::PRINTuntilregEditExit() {
  PrintUntil = RangeText(PRINTuntilregEdit);
  PRINTuntilregEdit = IntText4(PrintUntil);
  c_.MarkDirty(rPrint);
}

void Printer::UpDownClick(int n, int delta) {
  struct Bound {
    std::string* edit;
    int32_t lo, hi;
  };
  const Bound bounds[] = {{&PRINTfromregEdit, 0, 299},
                          {&PRINTuntilregEdit, 0, 299},
                          {&EditDezimals, 2, 17},
                          {&FditDecimals, 2, 15}};
  if (n < 1 || n > 4) return;
  const Bound& b = bounds[n - 1];
  // The edit can hold a saturated 2147483647, so the sum is made in 64 bits before it is bounded.
  // A typed 500 in a register edit goes to 299 on a click down.
  const int64_t v = static_cast<int64_t>(RangeText(*b.edit)) + delta;
  *b.edit = TrimBlanks(IntText7(static_cast<int32_t>(std::clamp<int64_t>(v, b.lo, b.hi))));
  c_.MarkDirty(rPrint);
}

}  // namespace varnex
