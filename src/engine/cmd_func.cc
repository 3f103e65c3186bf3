// The one-argument functions of the keypad (square root, trigonometric and
// hyperbolic functions, logarithms, erf, rounding) and the engineering
// commands c/, f, 1+, 1-, ωL and 1/ωC.
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/elementary.h"
#include "core/extmath.h"
#include "core/units.h"
#include "engine/calculator.h"

namespace varnex {

namespace {

Ext Im(const Cell& c) { return CellImOrZero(c); }
Cell& Tos(Calculator& c) { return c.stack.TOS(); }

// The shape of a trigonometric result: a real kindKart value.
void SetTrigResult(Cell& r, Ext v) {
  r.Re = v;
  r.ReValid = true;
  r.Kind = kindKart;
  r.Im = 0;
  r.ImValid = false;
}

// ---- square root ----

void ROOTbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  Cell r = Tos(c);
  const Ext x = r.Re;
  // A kindOdim cell that carries an imaginary part reads as rectangular.
  if (r.Kind == kindKart || (r.Kind == kindOdim && r.ImValid)) {
    // Im as stored, also while hidden. The half-angle form of m*(cos, sin)(phi/2)
    // with phi in (-pi, pi]: the root of -4 is exactly +j2, with no residue of cos(pi/2).
    const Ext y = r.Im;
    const Ext half = std::hypot(x, y) / 2;
    if (x >= 0) {
      r.Re = std::sqrt(half + x / 2);
      r.Im = r.Re == 0 ? 0 : y / (2 * r.Re);
    } else {
      const Ext im = std::sqrt(half - x / 2);
      r.Re = std::fabs(y) / (2 * im);
      r.Im = y < 0 ? -im : im;
    }
    r.ImValid = true;
  } else {
    // A plain negative real, or a vector whose length went negative: no root.
    if (x < 0)
      return c.ShowError(
          "SQRT < 0 \xE2\x88\x9A"
          "0");
    r.Re = std::sqrt(x);
    if (r.Kind == kindOdim) {
      r.Im = 0;
      r.ImValid = false;
    } else {
      r.Im = r.Im * 0.5L;  // the angle is halved in its own unit
    }
  }
  Tos(c) = r;
  c.Finish(s, true);
}

// ---- trigonometric and hyperbolic ----

enum Trig { kSin, kCos, kTan };

void TrigFunction(Calculator& c, Sender s, Trig which) {
  static const char* const kComplex[] = {"sorry, I cannot convert to SIN a complex value",
                                         "sorry, I cannot convert to COS a complex value",
                                         "sorry, I cannot convert to TAN a complex value"};
  static const char* const kHypRange[] = {
      "value out of range for SINH", "value out of range for COSH", "value out of range for TANH"};
  // Before the recording check: a refused complex value is not recorded either.
  if (Tos(c).ImValid) return c.ShowError(kComplex[which]);
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  const Ext x = Tos(c).Re;
  Ext v;
  if (c.Hyper()) {
    // Only sinh and cosh can leave the extended range, beyond |x| = 11356.5.
    bool rangeError = false;
    v = HypFunc(which, x, &rangeError);  // modes 0, 1, 2: sinh, cosh, tanh
    if (rangeError) return c.ShowError(kHypRange[which]);
  } else if (which == kSin) {
    v = SinUnit(x, c.AngleFactor);
  } else if (which == kCos) {
    v = CosUnit(x, c.AngleFactor);
  } else {
    const TanValue t = TanUnit(x, c.AngleFactor);
    if (std::fabs(t.cosine) < 1E-14L) return c.ShowError("tan overflow cos \xC3\xB7 0");
    v = t.value;
  }
  SetTrigResult(Tos(c), v);
  c.Finish(s, true);
}

void SINbuttonClick(Calculator& c, Sender s) { TrigFunction(c, s, kSin); }
void COSbuttonClick(Calculator& c, Sender s) { TrigFunction(c, s, kCos); }
void TANbuttonClick(Calculator& c, Sender s) { TrigFunction(c, s, kTan); }

void COTHbuttonClick(Calculator& c, Sender s) {
  const Cell& t = Tos(c);
  if (t.ImValid) return c.ShowError("sorry, I cannot convert to COTANH a complex value");
  if (std::fabs(t.Re) < 0.01L) return c.ShowError("out of range = div 0 for COTANH");
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  if (!c.Hyper()) return;
  bool rangeError = false;
  const Ext v = HypFunc(3, t.Re, &rangeError);
  if (rangeError) return c.ShowError("value out of range for COTANH");
  Tos(c).Re = v;
  c.Finish(s, true);
}

void ASINbuttonClick(Calculator& c, Sender s) {
  if (Tos(c).ImValid) return c.ShowError("sorry, I cannot convert with ArcSIN a complex value");
  if (!c.RecordCommand(s)) return;
  const Ext x = Tos(c).Re;
  Ext v;
  if (c.Hyper()) {
    if (std::fabs(x) > 10) return c.ShowError("AREASINh out of range > +-10");
    c.StackBackup();
    v = HypFunc(4, x);
  } else {
    c.StackBackup();
    v = AsinUnit(x, c.AngleFactor);
  }
  SetTrigResult(Tos(c), v);
  c.Finish(s, true);
}

void ACOSbuttonClick(Calculator& c, Sender s) {
  if (Tos(c).ImValid) return c.ShowError("sorry, I cannot convert with ArcCOS a complex value");
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  const Ext x = Tos(c).Re;
  Ext v;
  if (c.Hyper()) {
    if (x < 1) return c.ShowError("ARCCOSH out of range >= +1.0");
    v = AreaCosh(x);
  } else {
    v = AcosUnit(x, c.AngleFactor);
  }
  SetTrigResult(Tos(c), v);
  c.Finish(s, true);
}

void ATANbuttonClick(Calculator& c, Sender s) {
  if (Tos(c).ImValid) return c.ShowError("sorry, I cannot convert with ArcTAN a complex value");
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  const Ext x = Tos(c).Re;
  if (c.Hyper()) {
    if (std::fabs(x) >= 1) return c.ShowError("value out of range (abs < 1) for AREATAN");
    Tos(c).Re = HypFunc(6, x);
  } else {
    SetTrigResult(Tos(c), AtanUnit(x, c.AngleFactor));
  }
  c.Finish(s, true);
}

void ACOTHbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  const Cell& t = Tos(c);
  if (t.ImValid || t.Kind != kindOdim)
    return c.ShowError("sorry, I cannot convert AREACOTAN a complex value");
  c.StackBackup();
  const Ext x = t.Re;
  if (std::fabs(x) <= 1) return c.ShowError("value out of range (abs >= 1) for AREACOTAN");
  bool rangeError = false;
  const Ext v = HypFunc(7, x, &rangeError);
  if (rangeError) return c.ShowError("value out of range for AREACOTAN");
  Tos(c).Re = v;
  c.Finish(s, true);
}

// ---- logarithms and exponentials ----

enum LogExp { kLn, kLog, kExp, kGol };

void LogExpFunction(Calculator& c, Sender s, LogExp which) {
  static const char* const kComplex[] = {
      "Sorry, I cannot ln a complex value", "Sorry, I cannot log a complex value",
      "Sorry, I cannot e^x a complex value", "Sorry, I cannot 10^x a complex value"};
  if (!c.RecordCommand(s)) return;
  if (c.JCheckbox || Im(Tos(c)) != 0) return c.ShowError(kComplex[which]);
  c.StackBackup();
  Cell& r = Tos(c);
  const Ext x = r.Re;
  switch (which) {
    case kLn:
      if (x <= 0) return c.ShowError("LN <= 0");
      r.Re = LnExt(x);
      r.ImValid = false;
      r.Kind = kindOdim;
      break;
    case kLog:
      if (x <= 1E-140L) return c.ShowError("LOG <= 0");
      r.Re = Log10Ext(x);
      r.ImValid = false;
      break;
    case kExp:
    case kGol:
      if (x < -2000 || x > 2000) return c.ShowError("EXP ovr");
      if (which == kExp) {
        r.Re = ExpExt(x);
      } else {
        r.Re = Exp10Ext(x);
        r.Im = 0;
      }
      r.ImValid = false;
      break;
  }
  c.Finish(s, true);
}

void LNbuttonClick(Calculator& c, Sender s) { LogExpFunction(c, s, kLn); }
void LOGbuttonClick(Calculator& c, Sender s) { LogExpFunction(c, s, kLog); }
void EHOCHXbuttonClick(Calculator& c, Sender s) { LogExpFunction(c, s, kExp); }
void GOLbuttonClick(Calculator& c, Sender s) { LogExpFunction(c, s, kGol); }

// ---- erf, frac, round ----

// Runs f on a real TOS; in j mode or on a complex value the command's own
// refusal replaces the j-mode message (the backup is taken all the same).
void RealOnly(Calculator& c, Sender s, const char* refusal, Ext (*f)(Ext)) {
  if (!c.RecordCommand(s)) return;
  const bool jMode = c.RefuseInJMode();
  c.StackBackup();
  if (jMode || Im(Tos(c)) != 0) return c.ShowError(refusal);
  Tos(c).Re = f(Tos(c).Re);
  c.Finish(s, true);
}

void DERFbuttonClick(Calculator& c, Sender s) {
  RealOnly(c, s, "sorry, ERF not in complex mode", ErfExt);
}
void DFRACbuttonClick(Calculator& c, Sender s) {
  RealOnly(c, s, "sorry, FRAC not in complex mode", [](Ext x) { return x - std::trunc(x); });
}
void DROUNDbuttonClick(Calculator& c, Sender s) {
  // nearbyint under the default rounding mode: ties to even.
  RealOnly(c, s, "sorry, ROUND not in complex mode",
           [](Ext x) { return std::nearbyint(x + 0.001L); });
}

// ---- engineering commands ----

void CebuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  const bool jMode = c.RefuseInJMode();
  const Ext x = Tos(c).Re;
  if (jMode || Im(Tos(c)) != 0) return c.ShowError("sorry, wavelength calc not in complex mode");
  if (std::fabs(x) <= 1E-2000L) return c.ShowError("DIV 0");
  c.StackBackup();
  Tos(c).Re = kLightSpeed / x;
  c.Finish(s, true);
}

void DFbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  const bool jMode = c.RefuseInJMode();
  const Cell t = c.stack.DataStack[0];
  Cell r = c.stack.DataStack[1];
  if (jMode || Im(t) != 0 || Im(r) != 0)
    return c.ShowError("(standard) deviation command not implemented with complex operands");
  c.StackBackup();
  const Ext sigma = r.Re;
  const Ext scale = std::sqrt(2 * kPi) * sigma;
  if (scale < 0.01L) return c.ShowError("SIGMA \xCF\x83 in NOS is too small or negative");
  r.Re = NormalDensity(t.Re, sigma);
  r.Kind = kindOdim;
  c.stack.StackDrop();
  Tos(c) = r;
  c.Finish(s, true);
}

void Increment(Calculator& c, Sender s, int step) {
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  // Only values whose neighbours are 64-bit integers too are converted.
  constexpr Ext kLo = static_cast<Ext>(std::numeric_limits<int64_t>::min() + 1);
  constexpr Ext kHi = static_cast<Ext>(std::numeric_limits<int64_t>::max() - 1);
  const Ext rounded = std::nearbyint(Tos(c).Re + 0.01L);
  if (!(rounded >= kLo && rounded <= kHi))
    return c.ShowError(step > 0 ? "1+ out of range" : "1- out of range");
  const int64_t n = static_cast<int64_t>(rounded) + step;
  Cell& r = Tos(c);
  r.Re = static_cast<Ext>(n);
  r.Im = 0;
  r.ImValid = false;
  r.Kind = kindOdim;
  c.Finish(s, true);
}

void EINSPLUSbuttonClick(Calculator& c, Sender s) { Increment(c, s, 1); }
void EINSMINUSbuttonClick(Calculator& c, Sender s) { Increment(c, s, -1); }

void OMEGALbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  const Cell t = c.stack.DataStack[0];
  Cell r = c.stack.DataStack[1];
  const Ext twoPi = 2 * kPi;
  if (Im(t) != 0) {
    if (t.Kind != kindKart)
      return c.ShowError("The \xCF\x89L command works (now) not with polar operands");
    r.Im = twoPi * r.Re * t.Im;  // the frequency still stands in r.Re
    r.Re = t.Re;
    r.ReValid = r.ImValid = true;
    r.Kind = kindKart;
  } else {
    r.Re = TwoPiProduct(t.Re, r.Re);
  }
  c.stack.StackDrop();
  Tos(c) = r;
  c.Finish(s, false);
}

void OMEGACbutonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  const Cell t = c.stack.DataStack[0];
  Cell r = c.stack.DataStack[1];
  const Ext twoPi = 2 * kPi;
  if (Im(t) != 0) {
    if (t.Kind != kindKart)
      return c.ShowError(
          "The 1/\xCF\x89"
          "C command works (now) not with polar operands");
    const Ext a = t.Re;
    const Ext b = twoPi * r.Re * t.Im;
    const Ext q = a * a + b * b;
    if (q < 1E-1000L) return c.ShowError("1/C div 0");
    r.Re = a / q;
    r.Im = -b / q;
    r.ReValid = r.ImValid = true;
  } else {
    const Ext w = TwoPiProduct(t.Re, r.Re);
    if (std::fabs(w) < 1E-2000L) return c.ShowError("1/C DIV 0");
    r.Re = TwoPiProductInverse(t.Re, r.Re);
    r.Im = 0;
    r.ImValid = false;
    r.ReValid = true;
  }
  r.Kind = kindKart;
  c.stack.StackDrop();
  Tos(c) = r;
  c.Finish(s, false);
}

struct Row {
  const char* component;
  const char* caption;
  const char* hypCaption;
  Shown shown;
  Handler handler;
  const char* hint;
};

}  // namespace

void AddFunctionCommands(Calculator& c) {
  const Row panel1[] = {
      {"ROOTbutton", "\xE2\x88\x9A", nullptr, Shown::Always, ROOTbuttonClick, "square root"},
      {"LNbutton", "ln", nullptr, Shown::Always, LNbuttonClick, "natural logarithm"},
      {"EHOCHXbutton", "e^x", nullptr, Shown::Always, EHOCHXbuttonClick, "e to the power x"},
      {"LOGbutton", "log", nullptr, Shown::Always, LOGbuttonClick, "logarithm to base 10"},
      {"GOLbutton", "gol", nullptr, Shown::Always, GOLbuttonClick, "10 to the power x"},
      {"OMEGALbutton", "\xCF\x89L", nullptr, Shown::Always, OMEGALbuttonClick,
       "reactance of a coil: 2 pi f L (f in NOS, L in TOS)"},
      {"OMEGACbuton",
       "1/\xCF\x89"
       "C",
       nullptr, Shown::Always, OMEGACbutonClick, "reactance of a capacitor: 1 / (2 pi f C)"},
      {"Cebutton", "c/", nullptr, Shown::Always, CebuttonClick,
       "wavelength to frequency or back, in vacuum"},
      {"EINSPLUSbutton", "1+", nullptr, Shown::Always, EINSPLUSbuttonClick,
       "round to an integer and add 1"},
      {"EINSMINUSbutton", "1-", nullptr, Shown::Always, EINSMINUSbuttonClick,
       "round to an integer and subtract 1"},
      {"DFRACbutton", "fr", nullptr, Shown::Always, DFRACbuttonClick, "fractional part"},
      {"DERFbutton", "erf", nullptr, Shown::Always, DERFbuttonClick, "error function"},
      {"DROUNDbutton", "rd", nullptr, Shown::Always, DROUNDbuttonClick,
       "round to the nearest integer"},
      {"DFbutton", "f", nullptr, Shown::Always, DFbuttonClick,
       "normal density of TOS, sigma in NOS"},
  };
  for (const Row& r : panel1)
    c.AddCommand(
        {r.component, 2, r.caption, r.hypCaption, r.shown, true, r.handler, "Panel1", r.hint});

  const Row panel2[] = {
      {"SINbutton", "sin", "sinh", Shown::Always, SINbuttonClick, "sine (h: hyperbolic sine)"},
      {"COSbutton", "cos", "cosh", Shown::Always, COSbuttonClick, "cosine (h: hyperbolic cosine)"},
      {"TANbutton", "tan", "tanh", Shown::Always, TANbuttonClick,
       "tangent (h: hyperbolic tangent)"},
      {"ASINbutton", "asin", "asinh", Shown::Always, ASINbuttonClick, "arcsine (h: area sine)"},
      {"ACOSbutton", "acos", "acosh", Shown::Always, ACOSbuttonClick, "arccosine (h: area cosine)"},
      {"ATANbutton", "atan", "atanh", Shown::Always, ATANbuttonClick,
       "arctangent (h: area tangent)"},
      {"COTHbutton", "coth", nullptr, Shown::OnlyHyper, COTHbuttonClick, "hyperbolic cotangent"},
      {"ACOTHbutton", "acoth", nullptr, Shown::OnlyHyper, ACOTHbuttonClick, "area cotangent"},
  };
  for (const Row& r : panel2)
    c.AddCommand(
        {r.component, 3, r.caption, r.hypCaption, r.shown, true, r.handler, "Panel2", r.hint});
}

}  // namespace varnex
