// The one-argument functions of the keypad (square root, trigonometric and
// hyperbolic functions, logarithms, erf, rounding) and the engineering
// commands c/, f, 1+, 1-, ωL and 1/ωC.
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/complex_math.h"
#include "core/elementary.h"
#include "core/extmath.h"
#include "core/units.h"
#include "engine/calculator.h"

namespace varnex {

namespace {

// The tests for a complex operand in the logarithm, rounding and engineering commands go through
// this. Root differs: it reads the stored r.Im itself, hidden or not.
Ext Im(const Cell& c) { return CellImOrZero(c); }

// The shape of a trigonometric result: a real kindKart value.
Outcome TrigResult(Cell r, Ext v) {
  // The result starts as a copy of the operand cell, so whatever is not overwritten here is
  // carried over from it.
  r.Re = v;
  r.ReValid = true;
  // Kind steers later commands: Root turns a kindKart -4 into j2 but refuses a kindOdim -4 without
  // an imaginary part.
  r.Kind = kindKart;
  // Clearing the flag alone would not do. Root feeds the stored Im of a kindKart cell into
  // ComplexSqrt even while it is hidden, so a leftover value would spoil the next square root.
  r.Im = 0;
  r.ImValid = false;
  return Outcome::Of(r);
}

// Replaces Re and nothing else; Kind, Im and both flags stay those of the operand. Callers
// therefore depend on their refusal function having turned away complex operands beforehand.
Outcome WithRe(Cell r, Ext v) {
  r.Re = v;
  return Outcome::Of(r);
}

// ---- square root ----

Outcome Root(const Operands& o) {
  Cell r = o.t;
  const Ext x = r.Re;
  // A kindOdim cell that carries an imaginary part reads as rectangular.
  if (r.Kind == kindKart || (r.Kind == kindOdim && r.ImValid)) {
    // Im as stored, also while hidden. The half-angle form of m*(cos, sin)(phi/2)
    // with phi in (-pi, pi]: the root of -4 is exactly +j2, with no residue of cos(pi/2).
    const Complex z = ComplexSqrt(x, r.Im);
    r.Re = z.re;
    r.Im = z.im;
    // Set even when the imaginary part comes out as 0: a kindKart 9 becomes 3 with a valid j0,
    // while a kindOdim 9 without an imaginary part becomes a plain 3.
    r.ImValid = true;
  } else {
    // A plain negative real, or a vector whose length went negative: no root.
    if (x < 0)
      return Outcome::Fail(
          "SQRT < 0 \xE2\x88\x9A"
          "0");
    r.Re = std::sqrt(x);
    // What is left here is a plain real or a polar vector. The vector 9 at 60 degrees becomes 3 at
    // 30 degrees; the second root, half a turn away, is not offered.
    if (r.Kind == kindOdim) {
      r.Im = 0;
      r.ImValid = false;
    } else {
      r.Im = r.Im * 0.5L;  // the angle is halved in its own unit
    }
  }
  return Outcome::Of(r);
}

// ---- trigonometric and hyperbolic ----

enum Trig { kSin, kCos, kTan };

template <Trig which>
const char* TrigRefused(const Operands& o) {
  // Indexed by Trig, as is kHypRange below, and the same value is handed to HypFunc as its mode.
  // Reordering the enumerators would change the functions computed, not just the messages.
  static const char* const kComplex[] = {"sorry, I cannot convert to SIN a complex value",
                                         "sorry, I cannot convert to COS a complex value",
                                         "sorry, I cannot convert to TAN a complex value"};
  // The flag decides, not the value, so a valid imaginary part of 0 is refused too.
  return o.t.ImValid ? kComplex[which] : nullptr;
}

template <Trig which>
Outcome TrigFunction(const Operands& o) {
  static const char* const kHypRange[] = {
      "value out of range for SINH", "value out of range for COSH", "value out of range for TANH"};
  // Only Re is read; TrigRefused has already turned away cells with a valid imaginary part.
  const Ext x = o.t.Re;
  Ext v;
  if (o.hyper) {
    // Only sinh and cosh can leave the extended range, beyond |x| = 11356.5.
    bool rangeError = false;
    v = HypFunc(which, x, &rangeError);  // modes 0, 1, 2: sinh, cosh, tanh
    if (rangeError) return Outcome::Fail(kHypRange[which]);
  } else if (which == kSin) {
    v = SinUnit(x, o.angleFactor);
  } else if (which == kCos) {
    v = CosUnit(x, o.angleFactor);
  } else {
    const TanValue t = TanUnit(x, o.angleFactor);
    // Near a pole the quotient would pass about 1E14 in size, so it is refused. In degrees this
    // covers angles within roughly 5.7E-13 of 90, and the same around every other odd multiple of
    // 90.
    if (std::fabs(t.cosine) < 1E-14L) return Outcome::Fail("tan overflow cos \xC3\xB7 0");
    v = t.value;
  }
  return TrigResult(o.t, v);
}

const char* CothRefused(const Operands& o) {
  if (o.t.ImValid) return "sorry, I cannot convert to COTANH a complex value";
  // Bounds the result as well as avoiding the pole at 0: coth 0.01 is already about 100.003.
  if (std::fabs(o.t.Re) < 0.01L) return "out of range = div 0 for COTANH";
  return nullptr;
}

Outcome Coth(const Operands& o) {
  if (!o.hyper) return {Outcome::Quiet};  // the backup alone
  bool rangeError = false;
  const Ext v = HypFunc(3, o.t.Re, &rangeError);
  if (rangeError) return Outcome::Fail("value out of range for COTANH");
  return WithRe(o.t, v);
}

const char* AsinRefused(const Operands& o) {
  return o.t.ImValid ? "sorry, I cannot convert with ArcSIN a complex value" : nullptr;
}

Outcome Asin(const Operands& o) {
  const Ext x = o.t.Re;
  if (!o.hyper) return TrigResult(o.t, AsinUnit(x, o.angleFactor));
  // The bound belongs to this command, since the area sine exists for every real x. Both ends
  // pass, and asinh 10 is about 2.998.
  if (std::fabs(x) > 10) return Outcome::Fail("AREASINh out of range > +-10");
  return TrigResult(o.t, HypFunc(4, x));
}

const char* AcosRefused(const Operands& o) {
  return o.t.ImValid ? "sorry, I cannot convert with ArcCOS a complex value" : nullptr;
}

Outcome Acos(const Operands& o) {
  const Ext x = o.t.Re;
  if (!o.hyper) return TrigResult(o.t, AcosUnit(x, o.angleFactor));
  // 1 itself is accepted and gives 0; below it the area cosine has no real value.
  if (x < 1) return Outcome::Fail("ARCCOSH out of range >= +1.0");
  return TrigResult(o.t, AreaCosh(x));
}

const char* AtanRefused(const Operands& o) {
  return o.t.ImValid ? "sorry, I cannot convert with ArcTAN a complex value" : nullptr;
}

Outcome Atan(const Operands& o) {
  const Ext x = o.t.Re;
  if (!o.hyper) return TrigResult(o.t, AtanUnit(x, o.angleFactor));
  // Both ends are excluded because the area tangent grows without limit towards -1 and 1.
  if (std::fabs(x) >= 1) return Outcome::Fail("value out of range (abs < 1) for AREATAN");
  // Keeps the operand's Kind, whereas the arctangent above goes through TrigResult and always
  // yields kindKart.
  return WithRe(o.t, HypFunc(6, x));
}

const char* AcothRefused(const Operands& o) {
  // Stricter than the flag test of the other inverse functions: the Kind test also turns away
  // polar cells and the kindKart reals that TrigResult builds.
  if (o.t.ImValid || o.t.Kind != kindOdim)
    return "sorry, I cannot convert AREACOTAN a complex value";
  return nullptr;
}

Outcome Acoth(const Operands& o) {
  const Ext x = o.t.Re;
  if (std::fabs(x) <= 1) return Outcome::Fail("value out of range (abs >= 1) for AREACOTAN");
  bool rangeError = false;
  const Ext v = HypFunc(7, x, &rangeError);
  if (rangeError) return Outcome::Fail("value out of range for AREACOTAN");
  return WithRe(o.t, v);
}

// ---- logarithms and exponentials ----

enum LogExp { kLn, kLog, kExp, kGol };

template <LogExp which>
const char* LogExpRefused(const Operands& o) {
  static const char* const kComplex[] = {
      "Sorry, I cannot ln a complex value", "Sorry, I cannot log a complex value",
      "Sorry, I cannot e^x a complex value", "Sorry, I cannot 10^x a complex value"};
  // Here the value counts, not the flag, so a valid imaginary part of 0 passes outside j mode. The
  // messages follow the order of LogExp, which has log before e^x.
  return o.j || Im(o.t) != 0 ? kComplex[which] : nullptr;
}

template <LogExp which>
Outcome LogExpFunction(const Operands& o) {
  Cell r = o.t;
  const Ext x = r.Re;
  switch (which) {
    case kLn:
      if (x <= 0) return Outcome::Fail("LN <= 0");
      r.Re = LnExt(x);
      r.ImValid = false;
      // Of the four functions ln alone sets Kind; log, e^x and 10^x leave the operand's Kind in
      // place.
      r.Kind = kindOdim;
      break;
    case kLog:
      // The floor is 1E-140 rather than 0, which keeps every result above -140. ln has no such
      // floor and takes any positive value.
      if (x <= 1E-140L) return Outcome::Fail("LOG <= 0");
      r.Re = Log10Ext(x);
      r.ImValid = false;
      break;
    case kExp:
    case kGol:
      // One limit serves both functions, and its ends are allowed. The results stay well inside
      // the extended range, which ends near 1E4932: e^2000 is about 3.9E868 and 10^2000 is 1E2000.
      if (x < -2000 || x > 2000) return Outcome::Fail("EXP ovr");
      if (which == kExp) {
        r.Re = ExpExt(x);
      } else {
        r.Re = Exp10Ext(x);
        r.Im = 0;
      }
      r.ImValid = false;
      break;
  }
  return Outcome::Of(r);
}

// ---- erf, frac, round ----

// In j mode or on a complex value the command's own refusal replaces the
// j-mode message (the backup is taken all the same).
const char* ErfRefused(const Operands& o) {
  return o.j || Im(o.t) != 0 ? "sorry, ERF not in complex mode" : nullptr;
}
const char* FracRefused(const Operands& o) {
  return o.j || Im(o.t) != 0 ? "sorry, FRAC not in complex mode" : nullptr;
}
const char* RoundRefused(const Operands& o) {
  return o.j || Im(o.t) != 0 ? "sorry, ROUND not in complex mode" : nullptr;
}

Outcome Erf(const Operands& o) { return WithRe(o.t, ErfExt(o.t.Re)); }
Outcome Frac(const Operands& o) { return WithRe(o.t, o.t.Re - std::trunc(o.t.Re)); }
// nearbyint under the default rounding mode: ties to even.
Outcome Round(const Operands& o) { return WithRe(o.t, std::nearbyint(o.t.Re + 0.001L)); }

// ---- engineering commands ----

const char* WaveRefused(const Operands& o) {
  return o.j || Im(o.t) != 0 ? "sorry, wavelength calc not in complex mode" : nullptr;
}

Outcome Wave(const Operands& o) {
  const Ext x = o.t.Re;
  // Refuses 0 and values so small that the quotient would become enormous; the sign does not
  // matter.
  if (std::fabs(x) <= 1E-2000L) return Outcome::Fail("DIV 0");
  // The division undoes itself, c / (c / x) = x, so one key serves both directions.
  return WithRe(o.t, kLightSpeed / x);
}

const char* DensityRefused(const Operands& o) {
  if (o.j || Im(o.t) != 0 || Im(o.n) != 0)
    return "(standard) deviation command not implemented with complex operands";
  return nullptr;
}

Outcome Density(const Operands& o) {
  // Sigma comes from NOS and the abscissa from TOS. The result is built on the NOS cell, as in the
  // other two-operand commands below.
  Cell r = o.n;
  const Ext sigma = r.Re;
  const Ext scale = std::sqrt(2 * kPi) * sigma;
  // The product is the reciprocal of the curve's peak, so this caps the density at 100. It refuses
  // a sigma below about 0.00399, with 0 and negative values among them.
  if (scale < 0.01L) return Outcome::Fail("SIGMA \xCF\x83 in NOS is too small or negative");
  r.Re = NormalDensity(o.t.Re, sigma);
  r.Kind = kindOdim;
  return Outcome::Of(r);
}

template <int step>
Outcome Increment(const Operands& o) {
  // Only values whose neighbours are 64-bit integers too are converted.
  constexpr Ext kLo = static_cast<Ext>(std::numeric_limits<int64_t>::min() + 1);
  constexpr Ext kHi = static_cast<Ext>(std::numeric_limits<int64_t>::max() - 1);
  // The small offset lifts halves before rounding: 2.5 counts as 3, so 1+ gives 4, and -2.5 counts
  // as -2, so 1+ gives -1.
  const Ext rounded = std::nearbyint(o.t.Re + 0.01L);
  // Written as a negated range test so that a NaN fails it too; converting a NaN or an
  // out-of-range value to int64_t would be undefined. The margin of one in both bounds keeps the
  // step below from overflowing.
  if (!(rounded >= kLo && rounded <= kHi))
    return Outcome::Fail(step > 0 ? "1+ out of range" : "1- out of range");
  const int64_t n = static_cast<int64_t>(rounded) + step;
  Cell r = o.t;
  r.Re = static_cast<Ext>(n);
  // These commands have no refusal function: a complex operand is accepted, its real part is
  // counted and its imaginary part dropped.
  r.Im = 0;
  r.ImValid = false;
  r.Kind = kindOdim;
  return Outcome::Of(r);
}

// Frequency in NOS, coil in TOS. With 50 in NOS, a real 0.1 gives about 31.416. A rectangular 5 +
// j0.1 is read as resistance and inductance and gives 5 + j31.416.
Outcome OmegaL(const Operands& o) {
  const Cell& t = o.t;
  Cell r = o.n;
  if (Im(t) != 0) {
    if (t.Kind != kindKart)
      return Outcome::Fail("The \xCF\x89L command works (now) not with polar operands");
    r.Im = TwoPiProduct(r.Re, t.Im);  // the frequency still stands in r.Re
    r.Re = t.Re;
    r.ReValid = r.ImValid = true;
    r.Kind = kindKart;
  } else {
    r.Re = TwoPiProduct(t.Re, r.Re);
  }
  return Outcome::Of(r);
}

// Frequency in NOS, capacitor in TOS. With 50 in NOS, a real 1E-6 gives about 3183.1. A
// rectangular 0.001 + j1E-6 is a conductance beside the capacitor and gives about 910.2 - j285.9.
Outcome OmegaC(const Operands& o) {
  const Cell& t = o.t;
  Cell r = o.n;
  if (Im(t) != 0) {
    if (t.Kind != kindKart)
      return Outcome::Fail(
          "The 1/\xCF\x89"
          "C command works (now) not with polar operands");
    // 1 / (a + jb) with b = 2 pi f Im, which is 0 only for f = 0.
    if (t.Re == 0 && r.Re == 0) return Outcome::Fail("1/C div 0");
    const Complex z = CapacitorAdmittance(t.Re, r.Re, t.Im);
    r.Re = z.re;
    r.Im = z.im;
    r.ReValid = r.ImValid = true;
  } else {
    // This product only serves the test for a divisor near 0; the result is computed afresh from
    // the two factors.
    const Ext w = TwoPiProduct(t.Re, r.Re);
    if (std::fabs(w) < 1E-2000L) return Outcome::Fail("1/C DIV 0");
    r.Re = TwoPiProductInverse(t.Re, r.Re);
    r.Im = 0;
    r.ImValid = false;
    r.ReValid = true;
  }
  r.Kind = kindKart;
  return Outcome::Of(r);
}

// One row of a function key: by default backup, call, result into TOS, echo.
struct Row {
  // Designated initializers must follow the declaration order, so moving a field here means
  // reordering the tables in AddFunctionCommands as well.
  const char* component;
  const char* caption;
  StackFn fn;
  const char* hint;
  const char* hypCaption = nullptr;
  RefuseFn refuse = nullptr;
  Stage refuseAt = Stage::AfterRecord;
  // With this default the backup already exists when fn fails. A row that sets AfterRecord has its
  // own range checks run before the backup.
  Stage callAt = Stage::AfterBackup;
  Effect effect = Effect::ReplaceTos;
  bool jRefused = false;
  Echo echo = Echo::Yes;
  Shown shown = Shown::Always;
};

void AddRows(Calculator& c, int group, const char* panel, const Row* rows, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    const Row& r = rows[k];
    // The tables are locals of the caller. Only pointers to string literals and functions are
    // passed on, so nothing here points back into a row.
    c.AddCommand({.component = r.component,
                  .group = group,
                  .caption = r.caption,
                  .hypCaption = r.hypCaption,
                  .shown = r.shown,
                  .panel = panel,
                  .hint = r.hint,
                  .fn = r.fn,
                  .effect = r.effect,
                  .jRefused = r.jRefused,
                  .refuse = r.refuse,
                  .refuseAt = r.refuseAt,
                  .callAt = r.callAt,
                  .backup = true,
                  .echo = r.echo});
  }
}

}  // namespace

void AddFunctionCommands(Calculator& c) {
  // The short names are relative to the backup: a refusal at "after" still leaves a backup behind,
  // one at "before" or "first" does not.
  const Stage first = Stage::BeforeRecord, before = Stage::AfterRecord, after = Stage::AfterBackup;
  // Rows state only what departs from the defaults of Row. The root, 1+ and 1- have no refusal
  // because they accept complex cells; the two reactances and f consume NOS as well, hence
  // DropOne.
  const Row panel1[] = {
      {.component = "ROOTbutton", .caption = "\xE2\x88\x9A", .fn = Root, .hint = "square root"},
      {.component = "LNbutton",
       .caption = "ln",
       .fn = LogExpFunction<kLn>,
       .hint = "natural logarithm",
       .refuse = LogExpRefused<kLn>},
      {.component = "EHOCHXbutton",
       .caption = "e^x",
       .fn = LogExpFunction<kExp>,
       .hint = "e to the power x",
       .refuse = LogExpRefused<kExp>},
      {.component = "LOGbutton",
       .caption = "log",
       .fn = LogExpFunction<kLog>,
       .hint = "logarithm to base 10",
       .refuse = LogExpRefused<kLog>},
      {.component = "GOLbutton",
       .caption = "gol",
       .fn = LogExpFunction<kGol>,
       .hint = "10 to the power x",
       .refuse = LogExpRefused<kGol>},
      {.component = "OMEGALbutton",
       .caption = "\xCF\x89L",
       .fn = OmegaL,
       .hint = "reactance of a coil: 2 pi f L (f in NOS, L in TOS)",
       .effect = Effect::DropOne,
       .echo = Echo::No},
      {.component = "OMEGACbuton",
       .caption = "1/\xCF\x89"
                  "C",
       .fn = OmegaC,
       .hint = "reactance of a capacitor: 1 / (2 pi f C)",
       .effect = Effect::DropOne,
       .echo = Echo::No},
      {.component = "Cebutton",
       .caption = "c/",
       .fn = Wave,
       .hint = "wavelength to frequency or back, in vacuum",
       .refuse = WaveRefused,
       .callAt = before,
       .jRefused = true},
      {.component = "EINSPLUSbutton",
       .caption = "1+",
       .fn = Increment<1>,
       .hint = "round to an integer and add 1"},
      {.component = "EINSMINUSbutton",
       .caption = "1-",
       .fn = Increment<-1>,
       .hint = "round to an integer and subtract 1"},
      {.component = "DFRACbutton",
       .caption = "fr",
       .fn = Frac,
       .hint = "fractional part",
       .refuse = FracRefused,
       .refuseAt = after,
       .jRefused = true},
      {.component = "DERFbutton",
       .caption = "erf",
       .fn = Erf,
       .hint = "error function",
       .refuse = ErfRefused,
       .refuseAt = after,
       .jRefused = true},
      {.component = "DROUNDbutton",
       .caption = "rd",
       .fn = Round,
       .hint = "round to the nearest integer",
       .refuse = RoundRefused,
       .refuseAt = after,
       .jRefused = true},
      {.component = "DFbutton",
       .caption = "f",
       .fn = Density,
       .hint = "normal density of TOS, sigma in NOS",
       .refuse = DensityRefused,
       .effect = Effect::DropOne,
       .jRefused = true},
  };
  AddRows(c, 2, "Panel1", panel1, std::size(panel1));

  // Most refusals here come before anything is recorded; acoth keeps the later default. asin alone
  // is also called ahead of the backup, so its range error leaves none.
  const Row panel2[] = {
      {.component = "SINbutton",
       .caption = "sin",
       .fn = TrigFunction<kSin>,
       .hint = "sine (h: hyperbolic sine)",
       .hypCaption = "sinh",
       .refuse = TrigRefused<kSin>,
       .refuseAt = first},
      {.component = "COSbutton",
       .caption = "cos",
       .fn = TrigFunction<kCos>,
       .hint = "cosine (h: hyperbolic cosine)",
       .hypCaption = "cosh",
       .refuse = TrigRefused<kCos>,
       .refuseAt = first},
      {.component = "TANbutton",
       .caption = "tan",
       .fn = TrigFunction<kTan>,
       .hint = "tangent (h: hyperbolic tangent)",
       .hypCaption = "tanh",
       .refuse = TrigRefused<kTan>,
       .refuseAt = first},
      {.component = "ASINbutton",
       .caption = "asin",
       .fn = Asin,
       .hint = "arcsine (h: area sine)",
       .hypCaption = "asinh",
       .refuse = AsinRefused,
       .refuseAt = first,
       .callAt = before},
      {.component = "ACOSbutton",
       .caption = "acos",
       .fn = Acos,
       .hint = "arccosine (h: area cosine)",
       .hypCaption = "acosh",
       .refuse = AcosRefused,
       .refuseAt = first},
      {.component = "ATANbutton",
       .caption = "atan",
       .fn = Atan,
       .hint = "arctangent (h: area tangent)",
       .hypCaption = "atanh",
       .refuse = AtanRefused,
       .refuseAt = first},
      {.component = "COTHbutton",
       .caption = "coth",
       .fn = Coth,
       .hint = "hyperbolic cotangent",
       .refuse = CothRefused,
       .refuseAt = first,
       .shown = Shown::OnlyHyper},
      {.component = "ACOTHbutton",
       .caption = "acoth",
       .fn = Acoth,
       .hint = "area cotangent",
       .refuse = AcothRefused,
       .shown = Shown::OnlyHyper},
  };
  AddRows(c, 3, "Panel2", panel2, std::size(panel2));
}

}  // namespace varnex
