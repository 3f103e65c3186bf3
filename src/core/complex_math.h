// Complex and polar arithmetic whose every part is rounded once: the parts
// are computed in the 226-bit Wide format from the exact operands and then
// rounded to the extended format. Angles are reduced with the true pi, and
// degrees modulo 360 exactly. A part beyond the extended range comes out
// infinite; the caller refuses it.
#pragma once

#include "core/cell.h"

namespace varnex {

struct Complex {
  Ext re = 0;
  Ext im = 0;
};

// (a + jb)(c + jd), and (a + jb) / (c + jd) for a divisor other than 0.
Complex ComplexProduct(Ext a, Ext b, Ext c, Ext d);
Complex ComplexQuotient(Ext a, Ext b, Ext c, Ext d);
// 1 / (a + jb), not 0.
Complex ComplexReciprocal(Ext a, Ext b);
// n t / (n + t), or n t / (n - t) when inverse: the parallel connection and
// its inverse, for n = a + jb and t = c + jd (the sum or difference not 0).
Complex ComplexParallel(Ext a, Ext b, Ext c, Ext d, bool inverse);
Ext RealParallel(Ext n, Ext t, bool inverse);
// nn n / t for nn = a + jb, n = c + jd, t = e + jf (not 0), and for reals.
Complex ComplexScale(Ext a, Ext b, Ext c, Ext d, Ext e, Ext f);
Ext RealScale(Ext nn, Ext n, Ext t);
// 1 / (a + j 2 pi f c): the admittance of a capacitor c (with f the frequency)
// in series with a resistance a; both not 0.
Complex CapacitorAdmittance(Ext a, Ext f, Ext c);

// sqrt(x^2 + y^2) without overflow on the way.
Ext Magnitude(Ext x, Ext y);
// The principal square root, the imaginary part taking the sign of b (+ for b = 0).
Complex ComplexSqrt(Ext a, Ext b);

struct PolarValue {
  Ext length = 0;
  Ext angle = 0;           // degrees when angleFactor is DegToRad, else radians
  bool undefined = false;  // the vector 0 (or a part not finite) has no angle
};
// The vector of x + jy; the negative real axis is +180 degrees (+pi).
PolarValue PolarOf(Ext x, Ext y, Ext angleFactor);
// The rectangular parts of length at angle (degrees when angleFactor is DegToRad).
Complex RectOf(Ext length, Ext angle, Ext angleFactor);

// An angle brought into -180..180 degrees or -pi..pi: one within that range
// stays as it is, any other lands in (-180, 180] or (-pi, pi].
Ext ReduceDegrees(Ext degrees);
Ext ReduceRadians(Ext radians);
// The sum a + b of two angles, reduced so from its exact value.
Ext ReducedAngleSum(Ext a, Ext b, bool degrees);
// The angle turned by 180 degrees (pi), reduced.
Ext TurnedAngle(Ext a, bool degrees);
// Degrees to radians in -pi..pi, and radians to degrees in -180..180.
Ext DegreesToReducedRadians(Ext degrees);
Ext RadiansToReducedDegrees(Ext radians);

// l sin(angle) and l cos(angle) in the unit of angleFactor: the imaginary and
// the real part of a vector.
Ext LengthTimesSin(Ext l, Ext angle, Ext angleFactor);
Ext LengthTimesCos(Ext l, Ext angle, Ext angleFactor);

// y^x of reals: false where it has no real value (a negative y with a
// fractional x, 0 to a negative power) or lies beyond the range.
bool RealPower(Ext y, Ext x, Ext& out);
// The principal value exp(w ln z) of z^w, z = a + jb, w = c + jd; a whole
// real w is taken by repeated products. False for 0 to a power whose real
// part is not positive (0^0 = 1) and for a part beyond the range.
bool ComplexPower(Ext a, Ext b, Ext c, Ext d, Complex& out);
// (r at angle)^x = r^x at x angle for a real x and r > 0, the angle reduced.
bool PolarPower(Ext r, Ext angle, Ext x, bool degrees, Ext& length, Ext& angleOut);

}  // namespace varnex
