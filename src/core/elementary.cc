#include "core/elementary.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/elementary_quad.h"
#include "core/quad.h"
#include "core/units.h"

namespace varnex {

namespace {

// pi rounded to 113 bits, from its bit pattern (no quad literals in ISO C++).
Quad PiQuad() {
  const uint64_t words[2] = {0x8469898CC51701B8ull, 0x4000921FB54442D1ull};  // low, high
  Quad q;
  std::memcpy(&q, words, sizeof q);
  return q;
}
const Quad kPiQ = PiQuad();
const Quad kDegQ = kPiQ / 180;

Ext Round(Quad q) { return static_cast<Ext>(q); }

bool Degrees(Ext angleFactor) { return angleFactor == DegToRad; }

// An angle as 90 k + r degrees with |r| <= 45: fmod by 360 is exact, and so
// is the subtraction of the multiple of 90, so no digit of a huge angle is
// lost and whole multiples of 90 come out with r exactly 0.
struct Quadrant {
  Quad rad;  // r in radians
  int k;     // 0..3
};
Quadrant ReduceDegrees(Ext x) {
  const Ext r = std::fmod(x, 360.0L);
  const Ext q = std::nearbyint(r / 90);
  const Ext r2 = r - 90 * q;
  const int k = ((static_cast<int>(q) % 4) + 4) % 4;
  return {static_cast<Quad>(r2) * kDegQ, k};
}

}  // namespace

// Sine and cosine of the angle, both in 113 bits.
void SinCosQuad(Ext x, Ext angleFactor, Quad& s, Quad& c) {
  if (!Degrees(angleFactor)) {
    const Quad t = angleFactor == 1 ? static_cast<Quad>(x)
                                    : static_cast<Quad>(x) * static_cast<Quad>(angleFactor);
    sincosq(t, &s, &c);
    return;
  }
  if (!std::isfinite(x)) {
    s = c = nanq("");
    return;
  }
  const Quadrant a = ReduceDegrees(x);
  Quad rs;
  Quad rc;
  sincosq(a.rad, &rs, &rc);
  TurnByQuarters(a.k, rs, rc, s, c);
  // The zeros at whole multiples of 180 or 90 degrees are unsigned; only the
  // sine of a zero angle keeps the angle's sign.
  if (s == 0) s = x == 0 ? static_cast<Quad>(x) : 0;
  if (c == 0) c = 0;
}

namespace {

Ext FromRadians(Quad r, Ext angleFactor) {
  if (Degrees(angleFactor)) return Round(r / kDegQ);
  if (angleFactor == 1) return Round(r);
  return Round(r / static_cast<Quad>(angleFactor));
}

}  // namespace

Ext SinUnit(Ext x, Ext angleFactor) {
  Quad s, c;
  SinCosQuad(x, angleFactor, s, c);
  return Round(s);
}

Ext CosUnit(Ext x, Ext angleFactor) {
  Quad s, c;
  SinCosQuad(x, angleFactor, s, c);
  return Round(c);
}

TanValue TanUnit(Ext x, Ext angleFactor) {
  Quad s, c;
  SinCosQuad(x, angleFactor, s, c);
  TanValue t;
  t.cosine = Round(c);
  // A zero cosine gives an infinite quotient that the callers refuse.
  t.value = c == 0 ? (s < 0 ? -HUGE_VALL : HUGE_VALL) : Round(s / c);
  return t;
}

Ext AsinUnit(Ext x, Ext angleFactor) {
  if (!(std::fabs(x) <= 1)) {
    const Ext s = x < 0 ? -1.0L : 1.0L;
    return Degrees(angleFactor) ? s * 90 : s * HalfPi / angleFactor;
  }
  return FromRadians(asinq(static_cast<Quad>(x)), angleFactor);
}

Ext AcosUnit(Ext x, Ext angleFactor) {
  if (!(std::fabs(x) <= 1)) {
    if (!(x < 0)) return 0;
    return Degrees(angleFactor) ? 180 : kPi / angleFactor;
  }
  return FromRadians(acosq(static_cast<Quad>(x)), angleFactor);
}

Ext AtanUnit(Ext x, Ext angleFactor) {
  return FromRadians(atanq(static_cast<Quad>(x)), angleFactor);
}

Ext DegreesToRadians(Ext x) { return Round(static_cast<Quad>(x) * kDegQ); }
Ext RadiansToDegrees(Ext x) { return Round(static_cast<Quad>(x) / kDegQ); }

Ext ExpExt(Ext x) { return Round(expq(static_cast<Quad>(x))); }
Ext Exp10Ext(Ext x) { return Round(powq(10, static_cast<Quad>(x))); }
Ext LnExt(Ext x) { return Round(logq(static_cast<Quad>(x))); }
Ext Log10Ext(Ext x) { return Round(log10q(static_cast<Quad>(x))); }

Ext TwoPiProduct(Ext a, Ext b) {
  return Round(2 * kPiQ * static_cast<Quad>(a) * static_cast<Quad>(b));
}
Ext TwoPiProductInverse(Ext a, Ext b) {
  return Round(1 / (2 * kPiQ * static_cast<Quad>(a) * static_cast<Quad>(b)));
}

Ext NormalDensity(Ext x, Ext sigma) {
  const Quad z = static_cast<Quad>(x) / static_cast<Quad>(sigma);
  return Round(expq(-z * z / 2) / (sqrtq(2 * kPiQ) * static_cast<Quad>(sigma)));
}

}  // namespace varnex
