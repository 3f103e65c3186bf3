// Trigonometric, logarithmic and exponential functions of extended values.
// Each is evaluated in 113-bit binary arithmetic and rounded once to the
// extended format, so the result is within about half a unit of its last
// place and every digit shown at 14 places is right.
#pragma once

#include "core/cell.h"

namespace varnex {

// Angles follow angleFactor: DegToRad means degrees (reduced modulo 360
// exactly, so multiples of 90 give exact 0 and +-1), otherwise radians
// times angleFactor.
Ext SinUnit(Ext x, Ext angleFactor);
Ext CosUnit(Ext x, Ext angleFactor);
struct TanValue {
  Ext value = 0;   // infinite where the cosine is exactly 0
  Ext cosine = 0;  // the cosine of the same angle
};
TanValue TanUnit(Ext x, Ext angleFactor);

// Inverses in the unit of angleFactor. Beyond +-1 (or NaN) asin gives +-90
// degrees (+-pi/2) and acos 0 or 180 degrees (0 or pi), without complaint.
Ext AsinUnit(Ext x, Ext angleFactor);
Ext AcosUnit(Ext x, Ext angleFactor);
Ext AtanUnit(Ext x, Ext angleFactor);

// Degrees to radians and back with the exact factor pi / 180.
Ext DegreesToRadians(Ext x);
Ext RadiansToDegrees(Ext x);

// e^x, 10^x, ln x, lg x; out of the domain or range they give NaN or inf.
Ext ExpExt(Ext x);
Ext Exp10Ext(Ext x);
Ext LnExt(Ext x);
Ext Log10Ext(Ext x);

// 2 pi a b, and 1 / (2 pi a b): the reactances of a coil and a capacitor.
Ext TwoPiProduct(Ext a, Ext b);
Ext TwoPiProductInverse(Ext a, Ext b);

// The normal density e^(-(x/sigma)^2 / 2) / (sqrt(2 pi) sigma).
Ext NormalDensity(Ext x, Ext sigma);

}  // namespace varnex
