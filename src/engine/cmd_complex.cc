// Complex and angle commands: moving numbers between the parts of TOS,
// rectangular <-> polar, degrees <-> radians, unit vectors from angles.
#include <cmath>

#include "core/complex_math.h"
#include "core/extmath.h"
#include "core/units.h"
#include "engine/calculator.h"
#include "engine/complex_commands.h"

namespace varnex {

bool PositiveCell(const Cell& t, Ext angleFactor) {
  const Ext x = t.Re;
  const Ext b = CellImOrZero(t);
  if (b > 0) {
    const Ext m = std::sqrt(x * x + b * b);
    if (m < 1E-14L) return false;
    const VectorAngleResult a = VectorAngle(x, b, angleFactor);
    return !a.undefined && a.angle > 0;
  }
  return x > 1E-20L;
}

bool PositiveTest(const Calculator& c) { return PositiveCell(c.stack.DataStack[0], c.AngleFactor); }

namespace {

// The angle operand sits in the imaginary part in j mode or when the cell
// has one (a vector at 0 degrees included).
bool AngleInIm(const Operands& o) { return o.j || o.t.ImValid; }

Ext Converted(Ext angle, bool toArc) {
  return toArc ? DegreesToReducedRadians(angle) : RadiansToReducedDegrees(angle);
}

Outcome RealToIm(const Operands& o) {
  Cell t = o.t;
  t.Im = t.Re;
  t.Re = 0;
  t.ReValid = true;
  t.ImValid = true;
  t.Kind = kindKart;
  return Outcome::Of(t);
}

Outcome ImToReal(const Operands& o) {
  const Ext im = CellImOrZero(o.t);
  if (im == 0) return Outcome::Fail("there is no imagine part available");
  Cell t = o.t;
  t.Re = im;
  t.ReValid = true;
  t.Im = 0;
  t.ImValid = false;
  t.Kind = kindOdim;
  return Outcome::Of(t);
}

Outcome EraseIm(const Operands& o) {
  // A note only: a running script goes on.
  if (!o.t.ImValid) return {Outcome::Note, "there is no valid j-value on TOS to be erased"};
  Cell t = o.t;
  t.Im = 0;
  t.ImValid = false;
  t.Kind = kindOdim;
  return Outcome::Of(t);
}

Outcome ToPolar(const Operands& o) {
  Cell t = o.t;
  // A hidden Im takes part as stored. Only the vector 0 has no angle.
  const PolarValue p = PolarOf(t.Re, t.Im, o.angleFactor);
  if (p.undefined) return Outcome::Fail("EXP ovr");
  t.Re = p.length;
  t.ReValid = true;
  t.Im = p.angle;
  t.ImValid = true;
  if (o.angleMode == AngleMode::Deg)
    t.Kind = kindDeg;
  else if (o.angleMode == AngleMode::Pi)
    t.Kind = kindPi;
  else
    t.Kind = o.angleFactor > 0.5L ? kindPi : kindDeg;
  return Outcome::Of(t);
}

const char* NotPolar(const Operands& o) {
  if (o.t.Kind < kindDeg || !o.t.ImValid || !(o.t.Re > 0))
    return "this is not a polar value to convert";
  return nullptr;
}

// The angle unit of the stored angle: asked when it disagrees with the mode.
Outcome ToRect(const Operands& o) {
  const Cell& t = o.t;
  const bool arc = o.angleFactor > 0.5L;
  Ext k = o.angleFactor;
  if (t.Kind == kindDeg && arc) {
    const Answer a = o.host.Question("pol -> rec", "Convert with \xC2\xB0[Y] or with \xCF\x80[N]?");
    if (a == Answer::Yes)
      k = DegToRad;
    else if (a == Answer::No)
      k = 1;
    else
      return {Outcome::Quiet};
  } else if (t.Kind == kindPi && o.angleFactor < 0.5L) {
    const Answer a = o.host.Question("pol -> rec", "Convert with \xCF\x80[Y] or with \xC2\xB0[N]?");
    if (a == Answer::Yes)
      k = 1;
    else if (a == Answer::No)
      k = DegToRad;
    else
      return {Outcome::Quiet};
  }
  Cell r = t;
  const Complex z = RectOf(t.Re, t.Im, k);
  r.Re = z.re;
  r.Im = z.im;
  r.ImValid = true;
  r.Kind = kindKart;
  return Outcome::Of(r);
}

// "°>π" and "π>°": the angle in Im becomes polar in the new unit; a real
// angle is converted in place.
Outcome ConvertAngle(const Operands& o, bool toArc) {
  Cell t = o.t;
  if (AngleInIm(o)) {
    t.Im = Converted(CellImOrZero(t), toArc);
    t.ImValid = true;  // a polar cell always carries its angle
    t.Kind = toArc ? kindPi : kindDeg;
  } else {
    t.Re = Converted(t.Re, toArc);
  }
  return Outcome::Of(t);
}

// "°>jπ" and "π>j°": a complex cell keeps its vector, a real angle becomes
// the unit vector 1 at that angle.
Outcome AngleToVector(const Operands& o, bool toArc) {
  Cell t = o.t;
  const Ext a = AngleInIm(o) ? CellImOrZero(t) : t.Re;
  t.Im = Converted(a, toArc);
  if (t.Kind == kindOdim || !t.ImValid) t.Re = 1;
  t.ImValid = true;
  t.Kind = toArc ? kindPi : kindDeg;
  return Outcome::Of(t);
}

Outcome ToArc(const Operands& o) { return ConvertAngle(o, true); }
Outcome ToDeg(const Operands& o) { return ConvertAngle(o, false); }
Outcome ToJArc(const Operands& o) { return AngleToVector(o, true); }
Outcome ToJDeg(const Operands& o) { return AngleToVector(o, false); }

// Every command here replaces TOS and, but for "°>π", echoes it.
Command OnTos(const char* component, int group, const char* caption, StackFn fn, Shown shown,
              const char* panel, const char* hint) {
  return {.component = component,
          .group = group,
          .caption = caption,
          .shown = shown,
          .panel = panel,
          .hint = hint,
          .fn = fn,
          .effect = Effect::ReplaceTos,
          .backup = true,
          .echo = Echo::Yes};
}

}  // namespace

void AddComplexCommands(Calculator& c) {
  const char* p1 = "Panel1";
  const Shown all = Shown::Always;
  Command rect =
      OnTos("RECTbutton", 2, "rect", ToRect, all, p1, "polar vector to rectangular a+jb");
  rect.refuse = NotPolar;
  rect.asks = true;
  c.AddCommand(rect);
  c.AddCommand(OnTos("POLARbutton", 2, "pol", ToPolar, all, p1,
                     "rectangular a+jb to polar vector and angle"));
  // These two take no backup.
  Command j2x =
      OnTos("j2xbutton", 2, "j>r", ImToReal, all, p1, "imaginary part becomes the real value");
  j2x.backup = false;
  j2x.callAt = Stage::AfterRecord;
  c.AddCommand(j2x);
  c.AddCommand(
      OnTos("x2jbutton", 2, "r>j", RealToIm, all, p1, "real value becomes the imaginary part"));
  Command null2j = OnTos("NULL2Jbutton", 2, "0>j", EraseIm, all, p1, "erase the imaginary part");
  null2j.backup = false;
  null2j.callAt = Stage::AfterRecord;
  c.AddCommand(null2j);

  const char* p2 = "Panel2";
  const Shown plain = Shown::NotHyper;
  Command toArc =
      OnTos("TOARCbutton", 3, "\xC2\xB0>\xCF\x80", ToArc, plain, p2, "degrees to radians");
  toArc.echo = Echo::No;
  c.AddCommand(toArc);
  c.AddCommand(
      OnTos("TODEGbutton", 3, "\xCF\x80>\xC2\xB0", ToDeg, plain, p2, "radians to degrees"));
  c.AddCommand(OnTos("TOJARCbutton", 3, "\xC2\xB0>j\xCF\x80", ToJArc, plain, p2,
                     "angle in degrees to a vector with angle in radians"));
  c.AddCommand(OnTos("TOJDEGbutton", 3, "\xCF\x80>j\xC2\xB0", ToJDeg, plain, p2,
                     "angle in radians to a vector with angle in degrees"));
}

}  // namespace varnex
