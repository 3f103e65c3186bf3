// The keypad's arithmetic: + - * / */ // /? 1/x -x y^x on reals, rectangular
// values and (for the multiplicative ones) vectors of one angle unit.
#include "engine/cmd_arith.h"

#include <cmath>

#include "core/complex_math.h"
#include "core/extmath.h"
#include "core/units.h"
#include "engine/calculator.h"

namespace varnex {

// Compares logarithms instead of dividing, so the test itself cannot overflow. The limit e^10000
// is about 10^4343, below the end of the extended range near 10^4932. A dividend under 1E-4200
// passes at once: with a divisor above 1E-4500 the quotient stays below 1E300, and log(0) is never
// taken. For 1 / 1E-4400 the difference is about 10131, so it is refused.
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

// Vectors of one angle unit add or subtract their angles exactly before the
// one reduction into -180..180 degrees or -pi..pi.
Ext AngleSum(int32_t kind, Ext a, Ext b) { return ReducedAngleSum(a, b, kind == kindDeg); }

bool IsZero(const Cell& c) { return c.Re == 0 && Im(c) == 0; }

Cell Rectangular(Cell r, Complex z) {
  r.Re = z.re;
  r.Im = z.im;
  r.ReValid = r.ImValid = true;
  r.Kind = kindKart;
  return r;
}

Outcome AddOrSubtract(const Operands& o, bool subtract) {
  const bool complex = o.t.ImValid || o.n.ImValid;
  if (complex && (CellIsPolar(o.t) || CellIsPolar(o.n)))
    return Outcome::Fail(subtract ? "The - command works (now) not with polar operands"
                                  : "The + command works (now) not with polar operands");
  // Built in place: the sums are stored once, where the frame reads them.
  Outcome out = Outcome::Of(o.n);
  Cell& r = out.value;
  r.Re = subtract ? o.n.Re - o.t.Re : o.n.Re + o.t.Re;
  if (complex) {
    r.Im = subtract ? Im(o.n) - Im(o.t) : Im(o.n) + Im(o.t);
  } else {
    StoreBits(r.Im, ExtBits{});  // 0 without the x87 unit's slow store
  }
  r.ReValid = true;
  r.ImValid = complex;
  if (subtract) r.Kind = kindKart;
  return out;
}

Outcome Plus(const Operands& o) { return AddOrSubtract(o, false); }
Outcome Minus(const Operands& o) { return AddOrSubtract(o, true); }

Outcome Times(const Operands& o) {
  const Cell &t = o.t, &n = o.n;
  const Outcome polar = Outcome::Fail("The * command works (now) not with polar operands");
  Cell r = n;
  if (t.ImValid || n.ImValid) {
    if (CellIsPolar(t) && IsScalar(n)) {
      if (n.Re < 0) return polar;
      r = t;
      r.Re = n.Re * t.Re;
    } else if (CellIsPolar(n) && IsScalar(t)) {
      if (t.Re < 0) return polar;
      r.Re = n.Re * t.Re;
    } else if (CellIsPolar(t) && t.Kind == n.Kind) {
      r.Re = n.Re * t.Re;
      r.Im = AngleSum(n.Kind, Im(n), Im(t));
      r.ImValid = true;  // a vector result always carries its angle
    } else if (CellIsPolar(t) || CellIsPolar(n)) {
      return polar;
    } else {
      r = Rectangular(r, ComplexProduct(n.Re, Im(n), t.Re, Im(t)));
    }
  } else {
    r.Re = n.Re * t.Re;
    r.Im = 0;
    r.ImValid = false;
    r.ReValid = true;
    r.Kind = kindKart;
  }
  return Outcome::Of(r);
}

Outcome Divide(const Operands& o) {
  const Cell &t = o.t, &n = o.n;
  Cell r = n;
  if (t.ImValid || n.ImValid) {
    // Only a divisor of 0 (or a vector of no positive length) is refused: a
    // quotient beyond the range is refused by the frame.
    if (IsScalar(t) && CellIsPolar(n)) {
      if (!(t.Re > 0)) return Outcome::Fail("DIV 0 or negative");
      r.Re = n.Re / t.Re;
    } else if (CellIsPolar(t) && t.Kind == n.Kind) {
      if (!(t.Re > 0)) return Outcome::Fail("div 0");
      r.Re = n.Re / t.Re;
      r.Im = AngleSum(n.Kind, Im(n), -Im(t));
      r.ImValid = true;
    } else if (CellIsPolar(t) || CellIsPolar(n)) {
      return Outcome::Fail("The / command works (now) not with polar operands");
    } else {
      if (IsZero(t)) return Outcome::Fail(kDivZero);
      r = Rectangular(r, ComplexQuotient(n.Re, Im(n), t.Re, Im(t)));
    }
  } else {
    if (!QuotientFits(t.Re, n.Re)) return Outcome::Fail(kDivZero);
    r.Re = n.Re / t.Re;
    r.Im = 0;
    r.ReValid = true;
    r.ImValid = false;
    r.Kind = kindKart;
  }
  return Outcome::Of(r);
}

Outcome Scale(const Operands& o) {
  const Cell &t = o.t, &n = o.n, &nn = o.nn;
  Cell r = nn;
  if (!t.ImValid && !n.ImValid && !nn.ImValid) {
    if (t.Re == 0) return Outcome::Fail(kDivZero);
    // The product is exact on the way: it may lie beyond the range while the
    // quotient does not.
    r.Re = RealScale(nn.Re, n.Re, t.Re);
    r.Im = 0;
    r.ReValid = true;
    r.ImValid = false;
  } else {
    if (t.Kind != kindKart || n.Kind != kindKart || nn.Kind != kindKart)
      return Outcome::Fail("The */ command works (now) not with polar operands");
    if (IsZero(t)) return Outcome::Fail(kDivZero);
    r = Rectangular(r, ComplexScale(nn.Re, Im(nn), n.Re, Im(n), t.Re, Im(t)));
  }
  r.Kind = kindKart;
  return Outcome::Of(r);
}

// "//" and "/?" share their shape: NOS·TOS / (NOS ± TOS).
Outcome Parallel(const Operands& o, bool inverse) {
  const Cell &t = o.t, &n = o.n;
  Cell r = n;
  if (o.j || Im(t) != 0 || Im(n) != 0) {
    if (CellIsPolar(t) || CellIsPolar(n))
      return Outcome::Fail(inverse ? "The /? command works (now) not with polar operands"
                                   : "The // command works (now) not with polar operands");
    // The extended sum or difference is 0 exactly when the true one is.
    const Ext d = inverse ? n.Re - t.Re : t.Re + n.Re;
    const Ext f = inverse ? Im(n) - Im(t) : Im(n) + Im(t);
    if (d == 0 && f == 0) return Outcome::Fail(inverse ? kDivZero : "complex division \xC3\xB7 0");
    const Complex z = ComplexParallel(n.Re, Im(n), t.Re, Im(t), inverse);
    r.Re = z.re;
    r.Im = z.im;
    r.ReValid = r.ImValid = true;
  } else {
    const Ext d = inverse ? n.Re - t.Re : n.Re + t.Re;
    if (d == 0) return Outcome::Fail(kDivZero);
    r.Re = RealParallel(n.Re, t.Re, inverse);
    r.ImValid = false;
    r.ReValid = true;
    if (!inverse) r.Kind = kindOdim;
  }
  return Outcome::Of(r);
}

Outcome Par(const Operands& o) { return Parallel(o, false); }
Outcome Qar(const Operands& o) { return Parallel(o, true); }

Outcome Reciprocal(const Operands& o) {
  const Cell& t = o.t;
  Cell r = t;
  if (o.j || Im(t) != 0) {
    if (CellIsPolar(t)) {
      if (!(t.Re > 0)) return Outcome::Fail(kDivZero);
      r.Re = 1 / t.Re;
      r.Im = -t.Im;
    } else {
      if (IsZero(t)) return Outcome::Fail(kDivZero);
      const Complex z = ComplexReciprocal(t.Re, Im(t));
      r.Re = z.re;
      r.Im = z.im;
      r.ReValid = r.ImValid = true;
    }
  } else {
    if (std::fabs(t.Re) < 1E-3000L) return Outcome::Fail("DIV 0");
    r.Re = 1 / t.Re;
    r.Im = 0;
    r.ImValid = false;
  }
  return Outcome::Of(r);
}

Outcome Negate(const Operands& o) {
  const Cell& t = o.t;
  Cell r = t;
  r.Re = -t.Re;
  // A zero imaginary part counts as none: 5+0i becomes the plain real -5 with ImValid cleared.
  if (Im(t) != 0) {
    if (t.Kind != kindKart)
      return Outcome::Fail("I cannot -x with a polar value. Try a later version of Varnex please.");
    r.Im = -t.Im;
    r.ReValid = r.ImValid = true;
  } else {
    r.Im = 0;
    r.ImValid = false;
  }
  return Outcome::Of(r);
}

// A complex operand takes the principal value exp(x ln y); a vector to a
// real power is r^x at x times its angle.
Outcome Power(const Operands& o) {
  const Cell &t = o.t, &n = o.n;
  const Outcome failed = Outcome::Fail("y^x err or overflow");
  Cell r = n;
  if (t.ImValid || n.ImValid) {
    if (CellIsPolar(n) && !CellIsPolar(t) && Im(t) == 0) {
      if (!PolarPower(n.Re, Im(n), t.Re, n.Kind == kindDeg, r.Re, r.Im)) return failed;
      r.ImValid = true;
      return Outcome::Of(r);
    }
    if (CellIsPolar(t) || CellIsPolar(n))
      return Outcome::Fail("The y^x command works (now) not with polar operands");
    Complex z;
    if (!ComplexPower(n.Re, Im(n), t.Re, Im(t), z)) return failed;
    return Outcome::Of(Rectangular(r, z));
  }
  // Also 0 to a negative power, and a negative base to a fractional one.
  if (!RealPower(n.Re, t.Re, r.Re)) return failed;
  r.ReValid = true;
  r.Im = 0;
  r.ImValid = false;
  return Outcome::Of(r);
}

// The checks of these commands come before the backup, which is taken only
// for a result.
Command Arith(const char* component, const char* caption, StackFn fn, Effect effect,
              const char* hint) {
  return {.component = component,
          .group = 2,
          .caption = caption,
          .panel = "Panel1",
          .hint = hint,
          .fn = fn,
          .effect = effect,
          .callAt = Stage::AfterRecord,
          .backup = true,
          .echo = Echo::Yes};
}

}  // namespace

void AddArithCommands(Calculator& c) {
  // The effect must match the operands a handler reads: two operands leave one result with
  // DropOne, a single one is replaced in place, and Scale, which reads three, needs DropTwo.
  const Effect drop = Effect::DropOne, tos = Effect::ReplaceTos;
  c.AddCommand(Arith("PLUSbutton", "+", Plus, drop, "NOS + TOS"));
  c.AddCommand(Arith("MINUSbutton", "-", Minus, drop, "NOS - TOS"));
  c.AddCommand(Arith("MALbutton", "*", Times, drop, "NOS * TOS; vectors of one angle unit too"));
  c.AddCommand(Arith("SLASHbutton", "/", Divide, drop, "NOS / TOS; vectors of one angle unit too"));
  Command scale =
      Arith("STARSLASHbutton", "*/", Scale, Effect::DropTwo, "scale: third * NOS / TOS");
  scale.echo = Echo::No;
  c.AddCommand(scale);
  Command power = Arith("YHOHXbutton", "y^x", Power, drop, "NOS to the power TOS");
  power.jRefused = true;
  c.AddCommand(power);
  c.AddCommand(Arith("PARbutton", "//", Par, drop, "parallel: NOS*TOS / (NOS+TOS)"));
  c.AddCommand(
      Arith("QARbutton", "/?", Qar, drop, "the value that in parallel with NOS gives TOS"));
  c.AddCommand(Arith("EINSDURCHXbutton", "1/x", Reciprocal, tos, "reciprocal of TOS"));
  c.AddCommand(Arith("MINUSXbutton", "-x", Negate, tos, "negate TOS"));
}

}  // namespace varnex
