// Complex and angle commands: moving numbers between the parts of TOS,
// rectangular <-> polar, degrees <-> radians, unit vectors from angles.
#include <cmath>

#include "core/extmath.h"
#include "engine/calculator.h"
#include "engine/complex_commands.h"

namespace varnex {

bool PositiveTest(const Calculator& c) {
  const Cell& t = c.stack.DataStack[0];
  const Ext x = t.Re;
  const Ext b = CellImOrZero(t);
  if (b > 0) {
    const Ext m = std::sqrt(x * x + b * b);
    if (m < 1E-14L) return false;
    const VectorAngleResult a = VectorAngle(x, b, c.AngleFactor);
    return !a.undefined && a.angle > 0;
  }
  return x > 1E-20L;
}

namespace {

// Degrees to radians into -pi..pi, and radians to degrees into -180..180.
Ext DegToArc(Ext deg) {
  Ext r = ReduceAngle(DegToRad * deg).angle;
  if (r > kPi) r -= 2 * kPi;
  return r;
}

Ext ArcToDeg(Ext arc) {
  Ext d = ReduceAngle(arc).angle / DegToRad;
  if (d > 180) d -= 360;
  return d;
}

// The angle operand sits in the imaginary part in j mode or when there is one.
bool AngleInIm(const Calculator& c) {
  return c.JCheckbox || CellImOrZero(c.stack.DataStack[0]) != 0;
}

void x2jbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  Cell& t = c.stack.TOS();
  t.Im = t.Re;
  t.Re = 0;
  t.ReValid = true;
  t.ImValid = true;
  t.Kind = kindKart;
  c.Finish(s, true);
}

void j2xbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  Cell& t = c.stack.TOS();
  const Ext im = CellImOrZero(t);
  if (im == 0) {
    c.ShowError("there is no imagine part available");
    return;
  }
  t.Re = im;
  t.ReValid = true;
  t.Im = 0;
  t.ImValid = false;
  t.Kind = kindOdim;
  c.Finish(s, true);
}

void NULL2JbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  Cell& t = c.stack.TOS();
  if (!t.ImValid) {
    // A note only: a running script goes on.
    c.ERlabel = "there is no valid j-value on TOS to be erased";
    c.MarkDirty(rLabels);
    return;
  }
  t.Im = 0;
  t.ImValid = false;
  t.Kind = kindOdim;
  c.Finish(s, true);
}

void POLARbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  Cell& t = c.stack.TOS();
  const Ext x = t.Re, y = t.Im;  // a hidden Im takes part as stored
  const VectorAngleResult phi = VectorAngle(x, y, c.AngleFactor);
  if (phi.undefined) {
    c.ShowError("EXP ovr");
    return;
  }
  t.Re = std::sqrt(x * x + y * y);
  t.ReValid = true;
  t.Im = phi.angle;
  t.ImValid = true;
  if (c.angleMode == AngleMode::Deg)
    t.Kind = kindDeg;
  else if (c.angleMode == AngleMode::Pi)
    t.Kind = kindPi;
  else
    t.Kind = c.AngleFactor > 0.5L ? kindPi : kindDeg;
  c.Finish(s, true);
}

void RECTbuttonClick(Calculator& c, Sender s) {
  if (!c.RecordCommand(s)) return;
  const Cell& t0 = c.stack.TOS();
  if (t0.Kind < kindDeg || !t0.ImValid || !(t0.Re > 1E-1000L)) {
    c.ShowError("this is not a polar value to convert");
    return;
  }
  c.StackBackup();
  Cell& t = c.stack.TOS();
  const bool arc = c.AngleFactor > 0.5L;
  Ext k = c.AngleFactor;
  if (t.Kind == kindDeg && arc) {
    const Answer a = c.host.Question("pol -> rec", "Convert with \xC2\xB0[Y] or with \xCF\x80[N]?");
    if (a == Answer::Yes)
      k = DegToRad;
    else if (a == Answer::No)
      k = 1;
    else
      return;
  } else if (t.Kind == kindPi && c.AngleFactor < 0.5L) {
    const Answer a = c.host.Question("pol -> rec", "Convert with \xCF\x80[Y] or with \xC2\xB0[N]?");
    if (a == Answer::Yes)
      k = 1;
    else if (a == Answer::No)
      k = DegToRad;
    else
      return;
  }
  const Ext x = t.Re, y = t.Im;
  t.Re = std::cos(k * y) * x;
  t.Im = std::sin(k * y) * x;
  t.ImValid = true;
  t.Kind = kindKart;
  c.Finish(s, true);
}

// "°>π" and "π>°": the angle in Im becomes polar in the new unit; a real
// angle is converted in place.
void ConvertAngle(Calculator& c, Sender s, bool toArc, bool echo) {
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  Cell& t = c.stack.TOS();
  if (AngleInIm(c)) {
    const Ext a = CellImOrZero(t);
    t.Im = toArc ? DegToArc(a) : ArcToDeg(a);
    t.ImValid = true;  // a polar cell always carries its angle
    t.Kind = toArc ? kindPi : kindDeg;
  } else {
    t.Re = toArc ? DegToArc(t.Re) : ArcToDeg(t.Re);
  }
  c.Finish(s, echo);
}

// "°>jπ" and "π>j°": a complex cell keeps its vector, a real angle becomes
// the unit vector 1 at that angle.
void AngleToVector(Calculator& c, Sender s, bool toArc) {
  if (!c.RecordCommand(s)) return;
  c.StackBackup();
  Cell& t = c.stack.TOS();
  const Ext a = AngleInIm(c) ? CellImOrZero(t) : t.Re;
  t.Im = toArc ? DegToArc(a) : ArcToDeg(a);
  if (t.Kind == kindOdim || !t.ImValid) t.Re = 1;
  t.ImValid = true;
  t.Kind = toArc ? kindPi : kindDeg;
  c.Finish(s, true);
}

void TOARCbuttonClick(Calculator& c, Sender s) { ConvertAngle(c, s, true, false); }
void TODEGbuttonClick(Calculator& c, Sender s) { ConvertAngle(c, s, false, true); }
void TOJARCbuttonClick(Calculator& c, Sender s) { AngleToVector(c, s, true); }
void TOJDEGbuttonClick(Calculator& c, Sender s) { AngleToVector(c, s, false); }

}  // namespace

void AddComplexCommands(Calculator& c) {
  const char* p1 = "Panel1";
  c.AddCommand({"RECTbutton", 2, "rect", nullptr, Shown::Always, true, RECTbuttonClick, p1,
                "polar vector to rectangular a+jb"});
  c.AddCommand({"POLARbutton", 2, "pol", nullptr, Shown::Always, true, POLARbuttonClick, p1,
                "rectangular a+jb to polar vector and angle"});
  c.AddCommand({"j2xbutton", 2, "j>r", nullptr, Shown::Always, true, j2xbuttonClick, p1,
                "imaginary part becomes the real value"});
  c.AddCommand({"x2jbutton", 2, "r>j", nullptr, Shown::Always, true, x2jbuttonClick, p1,
                "real value becomes the imaginary part"});
  c.AddCommand({"NULL2Jbutton", 2, "0>j", nullptr, Shown::Always, true, NULL2JbuttonClick, p1,
                "erase the imaginary part"});

  const char* p2 = "Panel2";
  c.AddCommand({"TOARCbutton", 3, "\xC2\xB0>\xCF\x80", nullptr, Shown::NotHyper, true,
                TOARCbuttonClick, p2, "degrees to radians"});
  c.AddCommand({"TODEGbutton", 3, "\xCF\x80>\xC2\xB0", nullptr, Shown::NotHyper, true,
                TODEGbuttonClick, p2, "radians to degrees"});
  c.AddCommand({"TOJARCbutton", 3, "\xC2\xB0>j\xCF\x80", nullptr, Shown::NotHyper, true,
                TOJARCbuttonClick, p2, "angle in degrees to a vector with angle in radians"});
  c.AddCommand({"TOJDEGbutton", 3, "\xCF\x80>j\xC2\xB0", nullptr, Shown::NotHyper, true,
                TOJDEGbuttonClick, p2, "angle in radians to a vector with angle in degrees"});
}

}  // namespace varnex
