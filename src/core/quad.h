// The 113-bit binary floating-point type and the few functions of the GCC
// quad-precision library that the elementary functions use. Declared here
// rather than through <quadmath.h>, which lives in GCC's private include
// folder where other compilers do not look.
#pragma once

namespace varnex {

using Quad = __float128;

extern "C" {
Quad sinhq(Quad);
Quad coshq(Quad);
Quad tanhq(Quad);
Quad asinhq(Quad);
Quad acoshq(Quad);
Quad atanhq(Quad);
Quad asinq(Quad);
Quad acosq(Quad);
Quad atanq(Quad);
Quad expq(Quad);
Quad logq(Quad);
Quad log10q(Quad);
Quad log1pq(Quad);
Quad powq(Quad, Quad);
Quad sqrtq(Quad);
Quad erfq(Quad);
Quad nanq(const char*);
void sincosq(Quad, Quad*, Quad*);
Quad atan2q(Quad, Quad);
Quad fmaq(Quad, Quad, Quad);
Quad fmodq(Quad, Quad);
Quad frexpq(Quad, int*);
Quad ldexpq(Quad, int);
Quad rintq(Quad);
Quad truncq(Quad);
}

}  // namespace varnex
