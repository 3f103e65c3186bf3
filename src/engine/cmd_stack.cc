// Stack commands (DUP, DROP, SWAP, OVER and their relatives), the constant
// keys and the MODIFY buttons that relabel a cell's Kind.
#include <cmath>
#include <utility>

#include "engine/calculator.h"
#include "engine/complex_commands.h"

namespace varnex {

namespace {

// o.t refers to the live TOS, but the outcome holds its own copy of the cell, so the push that
// follows cannot disturb it.
Outcome Copy(const Operands& o) { return Outcome::Of(o.t); }

Outcome CopyIfPositive(const Operands& o) {
  // Not even a refresh: the backup stays as it was.
  if (!PositiveCell(o.t, o.angleFactor)) return {Outcome::Quiet};
  return Outcome::Of(o.t);
}

// Answers in a fresh cell instead of editing TOS, so that the old Kind and imaginary part do not
// carry over to the 1 or 0.
Outcome Positive(const Operands& o) {
  Cell t = CellInit();
  t.Re = PositiveCell(o.t, o.angleFactor) ? 1 : 0;
  return Outcome::Of(t);
}

Outcome Zero(const Operands&) { return Outcome::Of(CellInit()); }

// In j mode a second cell goes too. The mode is read through the operand view, so the row needs no
// separate handler for it.
void Drop(StackMachine& s, const Operands& o) {
  s.StackDrop();
  if (o.j) s.StackDrop();
}

void Over(StackMachine& s, const Operands&) { s.PushValue(s.DataStack[1]); }

// Slot 2 is read before the push shifts the cells. The three cells it reaches over and the new
// copy make four in use, hence AtLeast(4), even if the depth was lower before.
void OOver(StackMachine& s, const Operands&) {
  s.PushValue(s.DataStack[2]);
  s.AtLeast(4);
}

// Under ties-to-even exactly the pointers in (0.5, 31.5) round into 1..31;
// the range test comes first so that NaN and huge values are never converted.
const char* PointerRefused(const Operands& o) {
  // Both ends are excluded because the ties go to even: 0.5 would round to 0 and 31.5 to 32, while
  // 0.6 gives 1 and 31.4 gives 31. A NaN imaginary part also refuses, as NaN != 0 is true.
  if (!(o.t.Re > 0.5L && o.t.Re < 31.5L) || CellImOrZero(o.t) != 0)
    return "Pointer +OVER out of range 1-31 or complex";
  return nullptr;
}

void PlusOver(StackMachine& s, const Operands&) {
  // The conversion relies on PointerRefused having passed the same TOS. Cells are counted with the
  // pointer itself as cell 0, so 1 copies NOS and 2.5 rounds to 2 and copies the third cell.
  const int n = static_cast<int>(std::nearbyint(s.DataStack[0].Re));
  s.SetCell(0, s.DataStack[n]);
  s.SetDepth(s.StackDepth + 1);
  s.AtLeast(3);
}

void Rot3(StackMachine& s, const Operands&) {
  // Both cells are saved first because the writes below overwrite them. Read from the top, 1 2 3
  // becomes 3 1 2.
  const Cell top = s.DataStack[0], second = s.DataStack[1];
  s.SetCell(0, s.DataStack[2]);
  s.SetCell(2, second);
  s.SetCell(1, top);
  s.AtLeast(3);
}

void Swap(StackMachine& s, const Operands&) {
  // Only TOS needs saving; NOS is read before it is overwritten.
  const Cell top = s.DataStack[0];
  s.SetCell(0, s.DataStack[1]);
  s.SetCell(1, top);
  s.AtLeast(2);
}

// The deepest non-zero cell comes to the top; a zero at the bottom of the
// range counts as empty and lowers the depth (also when nothing turns).
void RotDepth(StackMachine& s, const Operands&) {
  // Scans up from the last slot. Cells 5 0 7 followed by zeros stop at b = 2 and give depth 3; the
  // zero between them is kept. An all-zero stack stops at b = 0 and gives depth 1. The raw Im is
  // tested, so a cell with a hidden imaginary part is not empty.
  int b = kStackSize - 1;
  const Cell* d = s.DataStack.data();
  while (b > 0 && d[b].Re == 0 && d[b].Im == 0) --b;  // NaN counts as non-zero
  s.SetDepth(b + 1);
}

// Fewer than three cells in the range: no backup, no turn, no refresh.
Outcome RotWanted(const Operands& o) {
  // o.depth refers to the live StackDepth, so it already shows what RotDepth has just set. The
  // Value outcome carries no result of interest here; it only lets the frame go on to the backup
  // and to Rot.
  return o.depth < 3 ? Outcome{Outcome::Quiet} : Outcome{Outcome::Value};
}

void Rot(StackMachine& s, const Operands&) {
  const CellStack& d = s.DataStack;
  // RotWanted has ensured a depth of at least 3, so b is 2 or more.
  const int b = s.StackDepth - 1;
  const Cell kept = d[b];
  // Runs from the deepest cell upwards, so that each cell is read before it is overwritten; d is
  // the live stack, not a copy. Read from the top, 1 2 3 becomes 3 1 2.
  for (int k = b; k > 0; --k) s.SetCell(k, d[k - 1]);
  s.SetCell(0, kept);
}

Outcome Real(Ext value) {
  Cell c = CellInit();
  c.Re = value;
  return Outcome::Of(c);
}

// The values of the constant keys. Named objects, as a floating-point value
// cannot itself be a template argument for every compiler we build with.
constexpr Ext kGravity = 9.80665L;
// The L suffix counts where a decimal has no exact binary form: without it the literal would be
// rounded to double before it is widened to Ext.
constexpr Ext kMetricHorsepower = 735.49875L;
constexpr Ext kAvogadro = 6.02214085774E23L;
constexpr Ext kInch = 0.0254L;
constexpr Ext kElectronVolt = 1.602176620898E-19L;
constexpr Ext kZeroCelsius = 273.15L;
constexpr Ext kOersted = 79.5775L;
constexpr Ext kPoundForce = 4.44822L;
constexpr Ext kOne = 1.0L;
constexpr Ext kZero = 0.0L;
constexpr Ext kTwo = 2.0L;
constexpr Ext kThousand = 1000.0L;
constexpr Ext kMinusOne = -1.0L;
constexpr Ext kMillion = 1000000.0L;

// StackFn is a plain function pointer with no room for a value, so each constant gets its own
// instance, bound by reference to the named object.
template <const Ext& V>
Outcome Constant(const Operands&) {
  return Real(V);
}

Outcome Pi(const Operands&) { return Real(kPi); }
// Doubling changes only the exponent, so this is as exact as kPi itself.
Outcome TwoPi(const Operands&) { return Real(kPi * 2); }
// Each product rounded to 80 bits on its own: (pi * 4) * 1E-7.
Outcome Mu0(const Operands&) {
  const Ext fourPi = kPi * 4;
  return Real(fourPi * 1E-7L);
}
Outcome Cal(const Operands&) { return Real(kCal); }

// MODIFY: relabel the selected cell of the data stack, keep the selection.
template <void (*Relabel)(Cell&)>
Outcome Modify(Calculator& c, Sender) {
  const int line = c.StackViewSelected;
  // A view line serves directly as the cell index, with 0 being TOS. With nothing selected the
  // line is negative, and the command ends with the message and no change.
  if (line < 0 || line >= kStackSize) return Outcome::Fail("no cell in stack selected");
  // Works on a copy and writes it back through SetCell, even when Relabel has left it as it was.
  Cell cell = c.stack.DataStack[line];
  Relabel(cell);
  c.stack.SetCell(line, cell);
  return Outcome::Changed();  // the selection stays
}

bool ImNonZero(const Cell& x) { return !(x.Im == 0); }  // NaN counts as non-zero

// Only hides the imaginary part: Im keeps its number. After 3+4j is hidden this way, ToKart still
// finds Im = 4 and brings it back.
void ToOdim(Cell& x) {
  x.Kind = kindOdim;
  x.ImValid = false;
}
void ToKart(Cell& x) {
  if (ImNonZero(x)) x.ImValid = true;
  // A cell already marked complex is relabelled even if its Im is 0, whereas ToDeg and ToPi leave
  // such a cell alone. A real cell with Im = 0 keeps its Kind.
  if (x.ImValid) x.Kind = kindKart;
}
// Changes how the numbers are read, not the numbers: Re = 5 and Im = 90 now stand for length 5 at
// 90 degrees.
void ToDeg(Cell& x) {
  if (!ImNonZero(x)) return;
  x.Kind = kindDeg;
  x.ImValid = true;
}
// The same relabelling for radians; Im is not converted, so a 90 entered as degrees would now be
// read as 90 radians.
void ToPi(Cell& x) {
  if (!ImNonZero(x)) return;
  x.Kind = kindPi;
  x.ImValid = true;
}

// A stack command: the backup, then the cells move.
Command Moves(const char* component, const char* caption, ShuffleFn shuffle, const char* panel,
              const char* hint) {
  // fn stays unset, so the frame has no result cell to place and only runs the shuffle. Rows that
  // need a refusal or a settle step add it to the returned Command before AddCommand.
  return {.component = component,
          .group = 1,
          .caption = caption,
          .panel = panel,
          .hint = hint,
          .shuffle = shuffle,
          .effect = Effect::Rearrange,
          .backup = true};
}

// A key that pushes a fixed value; the stack keys mark their echo first.
Command Pusher(const char* component, int group, const char* caption, StackFn fn, Echo echo,
               const char* panel, const char* hint) {
  return {.component = component,
          .group = group,
          .caption = caption,
          .panel = panel,
          .hint = hint,
          .fn = fn,
          .effect = Effect::Push,
          .backup = true,
          .echo = echo};
}

}  // namespace

// The order of these calls matters when two rows of one group share a caption, since a lookup then
// finds the earlier row.
void AddStackCommands(Calculator& c) {
  const char* row = "StackRow";
  const char* cmd = "CommandRow";
  c.AddCommand({.component = "DUPbutton",
                .group = 1,
                .caption = "DUP",
                .panel = row,
                .hint = "duplicate TOS",
                .fn = Copy,
                .effect = Effect::Push,
                .backup = true});
  c.AddCommand(Moves("DROPbutton", "DROP", Drop, row, "remove TOS (two cells in j mode)"));
  c.AddCommand(Moves("SWAPbutton", "SWAP", Swap, row, "exchange TOS and NOS"));
  c.AddCommand(Moves("OVERbutton", "OVER", Over, row, "push a copy of NOS"));
  Command rot = Moves("ROTbutton", "ROT", Rot, row, "bring the deepest non-zero cell to the top");
  // RotDepth settles the depth first, then RotWanted judges it. AfterRecord puts that call ahead
  // of the backup, so a Quiet answer leaves the old backup intact, though the depth may have
  // changed.
  rot.settle = RotDepth;
  rot.fn = RotWanted;
  rot.callAt = Stage::AfterRecord;
  c.AddCommand(rot);
  c.AddCommand({.component = "BIGGER0button",
                .group = 1,
                .caption = ">0",
                .panel = cmd,
                .hint = "replace TOS by 1 if it is above 0, else by 0",
                .fn = Positive,
                .effect = Effect::ReplaceTos,
                .backup = true});
  // Called before the backup for the same reason as ROT: a TOS that is not above 0 must leave the
  // backup alone.
  c.AddCommand({.component = "DUPPIFbutton",
                .group = 1,
                .caption = "-DUP",
                .panel = cmd,
                .hint = "duplicate TOS if it is above 0",
                .fn = CopyIfPositive,
                .effect = Effect::Push,
                .callAt = Stage::AfterRecord,
                .backup = true});
  c.AddCommand(Moves("OOVERbutton", "OOVER", OOver, row, "push a copy of the third cell"));
  Command plusOver = Moves("OVERPbutton", "+OVER", PlusOver, row,
                           "replace the pointer n in TOS by a copy of cell n");
  // refuseAt keeps its default, AfterRecord, so the pointer is tested after the recording check.
  plusOver.refuse = PointerRefused;
  c.AddCommand(plusOver);
  c.AddCommand(Moves("ROT3button", "ROT3", Rot3, row,
                     "turn the three top cells: the third comes to the top"));

  const char* p1 = "Panel1";
  // The caption must match its entry in kAsciiNames byte for byte, or a typed null would no longer
  // find this row. The same holds for 2 pi and mu0 below.
  c.AddCommand({.component = "NULLbutton",
                .group = 2,
                .caption = "\xC3\x98",
                .panel = p1,
                .hint = "set TOS to 0",
                .fn = Zero,
                .effect = Effect::ReplaceTos,
                .echo = Echo::Yes});
  const Echo yes = Echo::Yes;
  c.AddCommand(Pusher("CPIbutton", 2, "\xCF\x80", Pi, yes, p1, "push pi"));
  c.AddCommand(Pusher("CTWOPIbutton", 2, "2\xCF\x80", TwoPi, yes, p1, "push 2 pi"));
  Command cal = Pusher("CJOULEbutton", 2, "cal", Cal, yes, p1, "push 4.18684 J per cal");
  // With the refusal moved ahead of the recording check, j mode turns this key down before the
  // click can be recorded.
  cal.jRefused = true;
  cal.refuseAt = Stage::BeforeRecord;
  c.AddCommand(cal);
  c.AddCommand(Pusher("CGbutton", 2, "g", Constant<kGravity>, yes, p1,
                      "push standard gravity 9.80665 m/s2"));
  c.AddCommand(Pusher("CPSbutton", 2, "PS", Constant<kMetricHorsepower>, yes, p1,
                      "push 735.49875 W per metric horsepower"));
  c.AddCommand(Pusher("CMOLbutton", 2, "n", Constant<kAvogadro>, yes, p1,
                      "push the Avogadro constant per mol"));
  c.AddCommand(Pusher("CINCHbutton", 2, "in", Constant<kInch>, yes, p1, "push 0.0254 m per inch"));
  c.AddCommand(Pusher("PMue0button", 2, "\xC2\xB5\xE2\x82\x92", Mu0, yes, p1,
                      "push the magnetic constant 4 pi 1E-7 H/m"));
  c.AddCommand(
      Pusher("CELEKTRONENVOLTbutton", 2, "eV", Constant<kElectronVolt>, yes, p1, "push 1 eV in J"));
  // The literal is split because a hex escape takes every hex digit that follows: joined, the C
  // would be read as part of \xB0.
  c.AddCommand(Pusher("CGRADCELSIUSbutton", 2,
                      "\xC2\xB0"
                      "C",
                      Constant<kZeroCelsius>, yes, p1,
                      "push 273.15 K at 0 \xC2\xB0"
                      "C"));
  c.AddCommand(Pusher("COERSTEDbutton", 2, "H", Constant<kOersted>, yes, p1,
                      "push 79.5775 A/m per oersted"));
  c.AddCommand(Pusher("CLBFbutton", 2, "lbf", Constant<kPoundForce>, yes, p1,
                      "push 4.44822 N per pound-force"));

  const char* p7 = "Panel7";
  // These keys mark their echo before the recording check, so the mark is made even when the click
  // is only recorded.
  const Echo first = Echo::First;
  c.AddCommand(Pusher("KEINSstkbutton", 6, "1", Constant<kOne>, first, p7, "push 1"));
  c.AddCommand(Pusher("KNULLstkbutton", 6, "0", Constant<kZero>, first, p7, "push 0"));
  c.AddCommand(Pusher("KZWEIstkbutton", 6, "2", Constant<kTwo>, first, p7, "push 2"));
  c.AddCommand(Pusher("KTHOUSANDbutton", 6, "1k", Constant<kThousand>, first, p7, "push 1000"));
  c.AddCommand(Pusher("KMINUS1stkbutton", 6, "-1", Constant<kMinusOne>, first, p7, "push -1"));
  c.AddCommand(Pusher("KMILLIbutton", 6, "1M", Constant<kMillion>, first, p7, "push 1000000"));

  // MODIFY relabels a cell of the view: not recorded, no backup.
  const char* p9 = "Panel9";
  const struct {
    const char* component;
    const char* caption;
    Outcome (*handler)(Calculator&, Sender);
    const char* hint;
  } modify[] = {
      {"MODIFYodimbutton", "", Modify<ToOdim>, "selected cell: hide the imaginary part"},
      {"MODIFYkartbutton", "j", Modify<ToKart>, "selected cell: read as a+jb"},
      {"MODYFYdegbutton", "\xC2\xB0", Modify<ToDeg>,
       "selected cell: read as vector with angle in degrees"},
      {"MODIFYPIbutton", "\xCF\x80", Modify<ToPi>,
       "selected cell: read as vector with angle in radians"},
  };
  // No group is set, so it stays 0 and these captions, such as j, cannot be found by a caption
  // lookup.
  for (const auto& m : modify)
    c.AddCommand({.component = m.component,
                  .caption = m.caption,
                  .records = false,
                  .handler = m.handler,
                  .panel = p9,
                  .hint = m.hint});
}

}  // namespace varnex
