// The calculator's own numeric routines beyond the processor's arithmetic.
#pragma once

#include <cstdint>

#include "core/cell.h"

namespace varnex {

// The error function; NaN stays NaN.
Ext ErfExt(Ext x);

// Hyperbolic family, mode 0..7 (sinh cosh tanh coth arsinh exp artanh arcoth);
// other modes give 0. rangeError is set when the value lies beyond the
// extended range or outside the domain (the evaluator reports "EXP").
Ext HypFunc(int mode, Ext x, bool* rangeError = nullptr);
// The area cosine of x >= 1 (NaN below).
Ext AreaCosh(Ext x);

struct VectorAngleResult {
  Ext angle = 0;           // in the current unit: radians / angleFactor
  bool undefined = false;  // the vector 0 (or a part not finite)
};
// The true angle of x + jy; on the negative real axis it is +180 degrees (+pi).
VectorAngleResult VectorAngle(Ext x, Ext y, Ext angleFactor);

struct ReducedAngle {
  Ext angle;  // in -pi..pi
  int sign;   // -1 when angle < 0, else 1
};
// x within the processor's -pi..pi as it is, any other x modulo the true 2 pi.
ReducedAngle ReduceAngle(Ext x);
// An angle with the same sine as x, in -pi..pi/2.
Ext SinFold(Ext x);

struct PowerResult {
  Ext value = 0;
  bool failed = false;
};
// a^b with the calculator's guards; 0 to a negative whole power fails.
PowerResult PowerGuarded(Ext a, Ext b);

struct IntArgResult {
  bool ok = false;
  int32_t n = 0;
};
IntArgResult IntArgInRange(const Cell& c, int32_t lo, int32_t hi);

}  // namespace varnex
