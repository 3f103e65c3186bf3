// Stack commands (DUP, DROP, SWAP, OVER and their relatives), the constant
// keys and the MODIFY buttons that relabel a cell's Kind.
#include <cmath>
#include <utility>

#include "engine/calculator.h"
#include "engine/complex_commands.h"

namespace varnex {

namespace {

Cell* Slots(Calculator& c) { return c.stack.DataStack.data(); }

void DUPbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  c.stack.StackPush();
  c.Finish(s, false);
}

void DUPPIFbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  if (!PositiveTest(c)) return;  // not even a refresh: the backup stays as it was
  c.StackBackup();
  c.stack.StackPush();
  c.Finish(s, false);
}

void BIGGER0buttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  const bool p = PositiveTest(c);
  c.StackBackup();
  Cell t = CellInit();
  t.Re = p ? 1 : 0;
  c.stack.TOS() = t;
  c.Finish(s, false);
}

void DROPbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  c.stack.StackDrop();
  if (c.JCheckbox) c.stack.StackDrop();
  c.Finish(s, false);
}

void OVERbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  c.stack.StackPush();
  Slots(c)[0] = Slots(c)[2];
  c.Finish(s, false);
}

void OOVERbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  c.stack.StackPush();
  Slots(c)[0] = Slots(c)[3];
  c.stack.AtLeast(4);
  c.Finish(s, false);
}

void OVERPbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  const Cell& t = c.stack.TOS();
  // Under ties-to-even exactly the pointers in (0.5, 31.5) round into 1..31;
  // the range test comes first so that NaN and huge values are never converted.
  if (!(t.Re > 0.5L && t.Re < 31.5L) || CellImOrZero(t) != 0) {
    c.ShowError("Pointer +OVER out of range 1-31 or complex");
    return;
  }
  const int n = static_cast<int>(std::nearbyint(t.Re));
  c.StackBackup();
  Slots(c)[0] = Slots(c)[n];
  c.stack.StackDepth += 1;
  c.stack.AtLeast(3);
  c.Finish(s, false);
}

void ROT3buttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  Cell* d = Slots(c);
  const Cell top = d[0];
  d[0] = d[2];
  d[2] = d[1];
  d[1] = top;
  c.stack.AtLeast(3);
  c.Finish(s, false);
}

void SWAPbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  std::swap(Slots(c)[0], Slots(c)[1]);
  c.stack.AtLeast(2);
  c.Finish(s, false);
}

// The deepest non-zero cell comes to the top; a zero at the bottom of the
// range counts as empty and lowers the depth.
void ROTbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  Cell* d = Slots(c);
  int b = kStackSize - 1;
  while (b > 0 && d[b].Re == 0 && d[b].Im == 0) --b;  // NaN counts as non-zero
  c.stack.StackDepth = b + 1;
  if (b < 2) return;
  c.StackBackup();
  const Cell kept = d[b];
  for (int k = b; k > 0; --k) d[k] = d[k - 1];
  d[0] = kept;
  c.Finish(s, false);
}

void NULLbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  c.stack.TOS() = CellInit();
  c.EchoMark(s);
  c.StackRefresh();
}

// Keys on the stack head: the echo is marked before the recording check.
void StackKey(Calculator& c, Sender s, Ext value) {
  c.EchoMark(s);
  if (!c.RecordCommand(s)) return;
  c.PushReal(value);
  c.StackRefresh();
}

void KNULLstkbuttonClick(Calculator& c, Sender s) { StackKey(c, s, 0); }
void KMINUS1stkbuttonClick(Calculator& c, Sender s) { StackKey(c, s, -1); }
void KEINSstkbuttonClick(Calculator& c, Sender s) { StackKey(c, s, 1); }
void KZWEIstkbuttonClick(Calculator& c, Sender s) { StackKey(c, s, 2); }
void KTHOUSANDbuttonClick(Calculator& c, Sender s) { StackKey(c, s, 1000); }
void KMILLIbuttonClick(Calculator& c, Sender s) { StackKey(c, s, 1000000); }

// Physical constants: recording check, echo, then the push.
void PushConstant(Calculator& c, Sender s, Ext value) {
  if (!c.RecordCommand(s)) return;
  c.EchoMark(s);
  c.PushReal(value);
  c.StackRefresh();
}

void CELEKTRONENVOLTbuttonClick(Calculator& c, Sender s) {
  PushConstant(c, s, 1.602176620898E-19L);
}
void CPIbuttonClick(Calculator& c, Sender s) { PushConstant(c, s, kPi); }
void CTWOPIbuttonClick(Calculator& c, Sender s) { PushConstant(c, s, kPi * 2); }
// Each product rounded to 80 bits on its own: (pi * 4) * 1E-7.
void PMue0buttonClick(Calculator& c, Sender s) {
  const Ext fourPi = kPi * 4;
  PushConstant(c, s, fourPi * 1E-7L);
}
void CGbuttonClick(Calculator& c, Sender s) { PushConstant(c, s, 9.80665L); }
void CGRADCELSIUSbuttonClick(Calculator& c, Sender s) { PushConstant(c, s, 273.15L); }
void CINCHbuttonClick(Calculator& c, Sender s) { PushConstant(c, s, 0.0254L); }
void CLBFbuttonClick(Calculator& c, Sender s) { PushConstant(c, s, 4.44822L); }
void CMOLbuttonClick(Calculator& c, Sender s) { PushConstant(c, s, 6.02214085774E23L); }
void COERSTEDbuttonClick(Calculator& c, Sender s) { PushConstant(c, s, 79.5775L); }
void CPSbuttonClick(Calculator& c, Sender s) { PushConstant(c, s, 735.49875L); }

void CJOULEbuttonClick(Calculator& c, Sender s) {
  if (c.RefuseInJMode()) return;
  if (!c.RecordCommand(s)) return;
  c.PushReal(kCal);
  c.Finish(s, true);
}

// MODIFY: relabel the selected cell of the data stack, keep the selection.
template <void (*Relabel)(Cell&)>
void Modify(Calculator& c, Sender) {
  const int line = c.StackViewSelected;
  if (line < 0 || line >= kStackSize) {
    c.ShowError("no cell in stack selected");
    return;
  }
  Relabel(c.stack.DataStack[line]);
  c.StackRefresh();
  c.StackViewSelected = line;
}

bool ImNonZero(const Cell& x) { return !(x.Im == 0); }  // NaN counts as non-zero

void ToOdim(Cell& x) {
  x.Kind = kindOdim;
  x.ImValid = false;
}
void ToKart(Cell& x) {
  if (ImNonZero(x)) x.ImValid = true;
  if (x.ImValid) x.Kind = kindKart;
}
void ToDeg(Cell& x) {
  if (!ImNonZero(x)) return;
  x.Kind = kindDeg;
  x.ImValid = true;
}
void ToPi(Cell& x) {
  if (!ImNonZero(x)) return;
  x.Kind = kindPi;
  x.ImValid = true;
}

}  // namespace

void AddStackCommands(Calculator& c) {
  const char* row = "StackRow";
  const char* cmd = "CommandRow";
  c.AddCommand(
      {"DUPbutton", 1, "DUP", nullptr, Shown::Always, true, DUPbuttonClick, row, "duplicate TOS"});
  c.AddCommand({"DROPbutton", 1, "DROP", nullptr, Shown::Always, true, DROPbuttonClick, row,
                "remove TOS (two cells in j mode)"});
  c.AddCommand({"SWAPbutton", 1, "SWAP", nullptr, Shown::Always, true, SWAPbuttonClick, row,
                "exchange TOS and NOS"});
  c.AddCommand({"OVERbutton", 1, "OVER", nullptr, Shown::Always, true, OVERbuttonClick, row,
                "push a copy of NOS"});
  c.AddCommand({"ROTbutton", 1, "ROT", nullptr, Shown::Always, true, ROTbuttonClick, row,
                "bring the deepest non-zero cell to the top"});
  c.AddCommand({"BIGGER0button", 1, ">0", nullptr, Shown::Always, true, BIGGER0buttonClick, cmd,
                "replace TOS by 1 if it is above 0, else by 0"});
  c.AddCommand({"DUPPIFbutton", 1, "-DUP", nullptr, Shown::Always, true, DUPPIFbuttonClick, cmd,
                "duplicate TOS if it is above 0"});
  c.AddCommand({"OOVERbutton", 1, "OOVER", nullptr, Shown::Always, true, OOVERbuttonClick, row,
                "push a copy of the third cell"});
  c.AddCommand({"OVERPbutton", 1, "+OVER", nullptr, Shown::Always, true, OVERPbuttonClick, row,
                "replace the pointer n in TOS by a copy of cell n"});
  c.AddCommand({"ROT3button", 1, "ROT3", nullptr, Shown::Always, true, ROT3buttonClick, row,
                "turn the three top cells: the third comes to the top"});

  const char* p1 = "Panel1";
  c.AddCommand({"NULLbutton", 2, "\xC3\x98", nullptr, Shown::Always, true, NULLbuttonClick, p1,
                "set TOS to 0"});
  c.AddCommand(
      {"CPIbutton", 2, "\xCF\x80", nullptr, Shown::Always, true, CPIbuttonClick, p1, "push pi"});
  c.AddCommand({"CTWOPIbutton", 2, "2\xCF\x80", nullptr, Shown::Always, true, CTWOPIbuttonClick, p1,
                "push 2 pi"});
  c.AddCommand({"CJOULEbutton", 2, "cal", nullptr, Shown::Always, true, CJOULEbuttonClick, p1,
                "push 4.18684 J per cal"});
  c.AddCommand({"CGbutton", 2, "g", nullptr, Shown::Always, true, CGbuttonClick, p1,
                "push standard gravity 9.80665 m/s2"});
  c.AddCommand({"CPSbutton", 2, "PS", nullptr, Shown::Always, true, CPSbuttonClick, p1,
                "push 735.49875 W per metric horsepower"});
  c.AddCommand({"CMOLbutton", 2, "n", nullptr, Shown::Always, true, CMOLbuttonClick, p1,
                "push the Avogadro constant per mol"});
  c.AddCommand({"CINCHbutton", 2, "in", nullptr, Shown::Always, true, CINCHbuttonClick, p1,
                "push 0.0254 m per inch"});
  c.AddCommand({"PMue0button", 2, "\xC2\xB5\xE2\x82\x92", nullptr, Shown::Always, true,
                PMue0buttonClick, p1, "push the magnetic constant 4 pi 1E-7 H/m"});
  c.AddCommand({"CELEKTRONENVOLTbutton", 2, "eV", nullptr, Shown::Always, true,
                CELEKTRONENVOLTbuttonClick, p1, "push 1 eV in J"});
  c.AddCommand({"CGRADCELSIUSbutton", 2,
                "\xC2\xB0"
                "C",
                nullptr, Shown::Always, true, CGRADCELSIUSbuttonClick, p1,
                "push 273.15 K at 0 \xC2\xB0"
                "C"});
  c.AddCommand({"COERSTEDbutton", 2, "H", nullptr, Shown::Always, true, COERSTEDbuttonClick, p1,
                "push 79.5775 A/m per oersted"});
  c.AddCommand({"CLBFbutton", 2, "lbf", nullptr, Shown::Always, true, CLBFbuttonClick, p1,
                "push 4.44822 N per pound-force"});

  const char* p7 = "Panel7";
  c.AddCommand(
      {"KEINSstkbutton", 6, "1", nullptr, Shown::Always, true, KEINSstkbuttonClick, p7, "push 1"});
  c.AddCommand(
      {"KNULLstkbutton", 6, "0", nullptr, Shown::Always, true, KNULLstkbuttonClick, p7, "push 0"});
  c.AddCommand(
      {"KZWEIstkbutton", 6, "2", nullptr, Shown::Always, true, KZWEIstkbuttonClick, p7, "push 2"});
  c.AddCommand({"KTHOUSANDbutton", 6, "1k", nullptr, Shown::Always, true, KTHOUSANDbuttonClick, p7,
                "push 1000"});
  c.AddCommand({"KMINUS1stkbutton", 6, "-1", nullptr, Shown::Always, true, KMINUS1stkbuttonClick,
                p7, "push -1"});
  c.AddCommand({"KMILLIbutton", 6, "1M", nullptr, Shown::Always, true, KMILLIbuttonClick, p7,
                "push 1000000"});

  const char* p9 = "Panel9";
  c.AddCommand({"MODIFYodimbutton", 0, "", nullptr, Shown::Always, false, Modify<ToOdim>, p9,
                "selected cell: hide the imaginary part"});
  c.AddCommand({"MODIFYkartbutton", 0, "j", nullptr, Shown::Always, false, Modify<ToKart>, p9,
                "selected cell: read as a+jb"});
  c.AddCommand({"MODYFYdegbutton", 0, "\xC2\xB0", nullptr, Shown::Always, false, Modify<ToDeg>, p9,
                "selected cell: read as vector with angle in degrees"});
  c.AddCommand({"MODIFYPIbutton", 0, "\xCF\x80", nullptr, Shown::Always, false, Modify<ToPi>, p9,
                "selected cell: read as vector with angle in radians"});
}

}  // namespace varnex
