// The keypad's arithmetic: + - * / */ // /? 1/x -x y^x on reals, rectangular
// values and (for the multiplicative ones) vectors of one angle unit.
#include "engine/cmd_arith.h"

#include <cmath>

#include "core/extmath.h"
#include "core/units.h"
#include "engine/calculator.h"

namespace varnex {

bool QuotientFits(Ext divisor, Ext dividend) {
  if (std::fabs(divisor) <= 1E-4500L) return false;
  if (std::fabs(dividend) < 1E-4200L) return true;
  return !(std::log(std::fabs(dividend)) - std::log(std::fabs(divisor)) > 10000);
}

namespace {

const char* const kDivZero = "division \xC3\xB7 0";

Ext Im(const Cell& c) { return CellImOrZero(c); }

// A real factor that may scale a vector. A kindOdim cell that carries an
// imaginary part reads as rectangular and is no scalar.
bool IsScalar(const Cell& c) { return c.Kind == kindOdim && Im(c) == 0; }

// An angle sum or difference brought back into -180..180 degrees or -pi..pi.
Ext ReducedAngle(int32_t kind, Ext angle) {
  if (kind == kindDeg) return ReduceAngle(DegToRad * angle).angle / DegToRad;
  return ReduceAngle(angle).angle;
}

// Cells that the two-operand commands read; copies, since the drop moves them.
struct Operands {
  Cell t, n;
  explicit Operands(const Calculator& c) : t(c.stack.DataStack[0]), n(c.stack.DataStack[1]) {}
};

// The common end of a two-operand command: backup, drop, result into TOS.
void DropWith(Calculator& c, Sender s, const Cell& result, bool echo = true) {
  c.StackBackup();
  c.stack.StackDrop();
  CellCopy(c.stack.TOS(), result);
  c.Finish(s, echo);
}

// The common end of a command that replaces TOS.
void ReplaceTos(Calculator& c, Sender s, const Cell& result) {
  c.StackBackup();
  CellCopy(c.stack.TOS(), result);
  c.Finish(s, true);
}

void AddOrSubtract(Calculator& c, Sender s, bool subtract) {
  if (!c.RecordCommand(s)) return;
  const Operands o(c);
  const bool complex = o.t.ImValid || o.n.ImValid;
  if (complex && (CellIsPolar(o.t) || CellIsPolar(o.n))) {
    c.ShowError(subtract ? "The - command works (now) not with polar operands"
                         : "The + command works (now) not with polar operands");
    return;
  }
  Cell r = o.n;
  r.Re = subtract ? o.n.Re - o.t.Re : o.n.Re + o.t.Re;
  r.Im = complex ? (subtract ? Im(o.n) - Im(o.t) : Im(o.n) + Im(o.t)) : 0;
  r.ReValid = true;
  r.ImValid = complex;
  if (subtract) r.Kind = kindKart;
  DropWith(c, s, r);
}

void PLUSbuttonClick(Calculator& c, Sender s) { AddOrSubtract(c, s, false); }
void MINUSbuttonClick(Calculator& c, Sender s) { AddOrSubtract(c, s, true); }

void MALbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  const Operands o(c);
  const Cell &t = o.t, &n = o.n;
  const char* const polar = "The * command works (now) not with polar operands";
  Cell r = n;
  if (t.ImValid || n.ImValid) {
    if (CellIsPolar(t) && IsScalar(n)) {
      if (n.Re < 0) return c.ShowError(polar);
      r = t;
      r.Re = n.Re * t.Re;
    } else if (CellIsPolar(n) && IsScalar(t)) {
      if (t.Re < 0) return c.ShowError(polar);
      r.Re = n.Re * t.Re;
    } else if (CellIsPolar(t) && t.Kind == n.Kind) {
      r.Re = n.Re * t.Re;
      r.Im = ReducedAngle(n.Kind, Im(t) + Im(n));
      r.ImValid = true;  // a vector result always carries its angle
    } else if (CellIsPolar(t) || CellIsPolar(n)) {
      return c.ShowError(polar);
    } else {
      r.Re = n.Re * t.Re - Im(t) * Im(n);
      r.Im = Im(n) * t.Re + Im(t) * n.Re;
      r.ReValid = r.ImValid = true;
      r.Kind = kindKart;
    }
  } else {
    r.Re = n.Re * t.Re;
    r.Im = 0;
    r.ImValid = false;
    r.ReValid = true;
    r.Kind = kindKart;
  }
  DropWith(c, s, r);
}

void SLASHbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  const Operands o(c);
  const Cell &t = o.t, &n = o.n;
  Cell r = n;
  if (t.ImValid || n.ImValid) {
    if (IsScalar(t) && CellIsPolar(n)) {
      if (t.Re < 1E-20L) return c.ShowError("DIV 0 or negative");
      r.Re = n.Re / t.Re;
    } else if (CellIsPolar(t) && t.Kind == n.Kind) {
      if (t.Re < 1E-1000L) return c.ShowError("div 0");
      r.Re = n.Re / t.Re;
      r.Im = ReducedAngle(n.Kind, Im(n) - Im(t));
      r.ImValid = true;
    } else if (CellIsPolar(t) || CellIsPolar(n)) {
      return c.ShowError("The / command works (now) not with polar operands");
    } else {
      const Ext q = t.Re * t.Re + Im(t) * Im(t);
      if (q < 1E-1000L) return c.ShowError(kDivZero);
      const Ext p = Im(n) * Im(t) + t.Re * n.Re;
      const Ext si = Im(n) * t.Re - Im(t) * n.Re;
      // A part beyond e^10000 is refused like a zero divisor, not dropped silently.
      if (!QuotientFits(q, p) || !QuotientFits(q, si)) return c.ShowError(kDivZero);
      r.Re = p / q;
      r.Im = si / q;
      r.ReValid = r.ImValid = true;
      r.Kind = kindKart;
    }
  } else {
    if (!QuotientFits(t.Re, n.Re)) return c.ShowError(kDivZero);
    r.Re = n.Re / t.Re;
    r.Im = 0;
    r.ReValid = true;
    r.ImValid = false;
    r.Kind = kindKart;
  }
  DropWith(c, s, r);
}

void STARSLASHbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  const Cell t = c.stack.DataStack[0], n = c.stack.DataStack[1], nn = c.stack.DataStack[2];
  Cell r = nn;
  if (!t.ImValid && !n.ImValid && !nn.ImValid) {
    if (std::fabs(t.Re) <= 1E-200L) return c.ShowError(kDivZero);
    const Ext product = nn.Re * n.Re;
    r.Re = product / t.Re;
    r.Im = 0;
    r.ReValid = true;
    r.ImValid = false;
  } else {
    if (t.Kind != kindKart || n.Kind != kindKart || nn.Kind != kindKart)
      return c.ShowError("The */ command works (now) not with polar operands");
    const Ext b = Im(t);
    const Ext q = t.Re * t.Re + b * b;
    if (q < 1E-1000L) return c.ShowError(kDivZero);
    const Ext l = nn.Re * n.Re - Im(nn) * Im(n);
    const Ext m = Im(nn) * n.Re + Im(n) * nn.Re;
    r.Re = (l * t.Re + b * m) / q;
    r.Im = (m * t.Re - b * l) / q;
    r.ReValid = r.ImValid = true;
  }
  r.Kind = kindKart;
  c.StackBackup();
  c.stack.StackDrop();
  c.stack.StackDrop();
  c.stack.TOS() = r;
  c.Finish(s, false);
}

// "//" and "/?" share their shape: NOS·TOS / (NOS ± TOS).
void Parallel(Calculator& c, Sender s, bool inverse) {
  if (!c.RecordCommand(s)) return;
  const Operands o(c);
  const Cell &t = o.t, &n = o.n;
  Cell r = n;
  if (c.JCheckbox || Im(t) != 0 || Im(n) != 0) {
    if (CellIsPolar(t) || CellIsPolar(n))
      return c.ShowError(inverse ? "The /? command works (now) not with polar operands"
                                 : "The // command works (now) not with polar operands");
    const Ext d = inverse ? n.Re - t.Re : t.Re + n.Re;
    const Ext f = inverse ? Im(n) - Im(t) : Im(n) + Im(t);
    const Ext g = d * d + f * f;
    if (inverse ? std::fabs(g) < 1E-1000L : g < 1E-1000L)
      return c.ShowError(inverse ? kDivZero : "complex division \xC3\xB7 0");
    const Ext m = n.Re * t.Re - Im(t) * Im(n);
    const Ext k = Im(n) * t.Re + Im(t) * n.Re;
    r.Re = (d * m + f * k) / g;
    r.Im = (d * k - f * m) / g;
    r.ReValid = r.ImValid = true;
  } else {
    const Ext d = inverse ? n.Re - t.Re : n.Re + t.Re;
    if (d == 0) return c.ShowError(kDivZero);
    r.Re = n.Re * t.Re / d;
    r.ImValid = false;
    r.ReValid = true;
    if (!inverse) r.Kind = kindOdim;
  }
  DropWith(c, s, r);
}

void PARbuttonClick(Calculator& c, Sender s) { Parallel(c, s, false); }
void QARbuttonClick(Calculator& c, Sender s) { Parallel(c, s, true); }

void EINSDURCHXbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  const Cell t = c.stack.TOS();
  Cell r = t;
  if (c.JCheckbox || Im(t) != 0) {
    if (CellIsPolar(t)) {
      if (t.Re < 1E-1000L) return c.ShowError(kDivZero);
      r.Re = 1 / t.Re;
      r.Im = -t.Im;
    } else {
      const Ext q = Im(t) * Im(t) + t.Re * t.Re;
      if (std::fabs(q) < 1E-1000L) return c.ShowError(kDivZero);
      r.Im = -Im(t) / q;
      r.Re = t.Re / q;
      r.ReValid = r.ImValid = true;
    }
  } else {
    if (std::fabs(t.Re) < 1E-3000L) return c.ShowError("DIV 0");
    r.Re = 1 / t.Re;
    r.Im = 0;
    r.ImValid = false;
  }
  ReplaceTos(c, s, r);
}

void MINUSXbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  const Cell t = c.stack.TOS();
  Cell r = t;
  r.Re = -t.Re;
  if (Im(t) != 0) {
    if (t.Kind != kindKart)
      return c.ShowError("I cannot -x with a polar value. Try a later version of Varnex please.");
    r.Im = -t.Im;
    r.ReValid = r.ImValid = true;
  } else {
    r.Im = 0;
    r.ImValid = false;
  }
  ReplaceTos(c, s, r);
}

void YHOHXbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  if (c.RefuseInJMode()) return;
  const Operands o(c);
  // Also 0 to a negative whole power: PowerGuarded reports it as failed.
  const PowerResult p = PowerGuarded(o.n.Re, o.t.Re);
  if (p.failed) return c.ShowError("y^x err or overflow");
  Cell r = o.n;
  r.Re = p.value;
  r.ReValid = true;
  r.Im = 0;
  r.ImValid = false;
  DropWith(c, s, r);
}

}  // namespace

void AddArithCommands(Calculator& c) {
  const struct {
    const char* component;
    const char* caption;
    Handler handler;
    const char* hint;
  } rows[] = {
      {"PLUSbutton", "+", PLUSbuttonClick, "NOS + TOS"},
      {"MINUSbutton", "-", MINUSbuttonClick, "NOS - TOS"},
      {"MALbutton", "*", MALbuttonClick, "NOS * TOS; vectors of one angle unit too"},
      {"SLASHbutton", "/", SLASHbuttonClick, "NOS / TOS; vectors of one angle unit too"},
      {"STARSLASHbutton", "*/", STARSLASHbuttonClick, "scale: third * NOS / TOS"},
      {"YHOHXbutton", "y^x", YHOHXbuttonClick, "NOS to the power TOS"},
      {"PARbutton", "//", PARbuttonClick, "parallel: NOS*TOS / (NOS+TOS)"},
      {"QARbutton", "/?", QARbuttonClick, "the value that in parallel with NOS gives TOS"},
      {"EINSDURCHXbutton", "1/x", EINSDURCHXbuttonClick, "reciprocal of TOS"},
      {"MINUSXbutton", "-x", MINUSXbuttonClick, "negate TOS"},
  };
  for (const auto& r : rows)
    c.AddCommand(
        {r.component, 2, r.caption, nullptr, Shown::Always, true, r.handler, "Panel1", r.hint});
}

}  // namespace varnex
