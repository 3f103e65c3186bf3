#include "core/extmath.h"

#include <cmath>
#include <limits>

#include "core/complex_math.h"
#include "core/quad.h"
#include "core/units.h"

namespace varnex {

Ext ErfExt(Ext x) {
  // A NaN goes back unchanged so that the caller sees it rather than a plausible +-1.
  if (std::isnan(x)) return x;
  return static_cast<Ext>(erfq(static_cast<Quad>(x)));
}

Ext HypFunc(int mode, Ext x, bool* rangeError) {
  const Quad q = static_cast<Quad>(x);
  Quad v;
  switch (mode) {
    case 0:
      v = sinhq(q);
      break;
    case 1:
      v = coshq(q);
      break;
    case 2:
      v = tanhq(q);
      break;
    case 3:
      v = 1 / tanhq(q);
      break;
    case 4:
      v = asinhq(q);
      break;
    case 5:
      v = expq(q);
      break;
    case 6:
      v = atanhq(q);
      break;
    case 7: {
      // 1/2 ln(1 + 2/(|x| - 1)): |x| - 1 is exact, so near 1 nothing cancels,
      // and for large x it tends to 1/x.
      const Quad a = q < 0 ? -q : q;
      if (!(a >= 1)) {
        v = nanq("");
      } else {
        v = log1pq(2 / (a - 1)) / 2;
        if (q < 0) v = -v;
      }
      break;
    }
    default:
      return 0;
  }
  const Ext r = static_cast<Ext>(v);
  if (!IsFinite(r) && rangeError) *rangeError = true;
  return r;
}

Ext AreaCosh(Ext x) { return static_cast<Ext>(acoshq(static_cast<Quad>(x))); }

VectorAngleResult VectorAngle(Ext x, Ext y, Ext angleFactor) {
  // The true angle of every vector but 0 (and none of a part not finite).
  const PolarValue p = PolarOf(x, y, angleFactor);
  VectorAngleResult r;
  r.undefined = p.undefined;
  if (!p.undefined) r.angle = p.angle;
  return r;
}

ReducedAngle ReduceAngle(Ext x) {
  if (!IsFinite(x)) return {x, 1};
  const Ext m = ReduceRadians(x);
  return {m, m < 0 ? -1 : 1};
}

Ext SinFold(Ext x) {
  const Ext r = ReduceAngle(x).angle;
  if (r > HalfPi && r <= kPi * 1.5L) return kPi - r;
  return r;
}

PowerResult PowerGuarded(Ext a, Ext b) {
  PowerResult r;
  if (a > 0 || std::isnan(a)) {
    const Ext t = b * std::log(a);
    if (t < -2000 || t > 2000) {
      r.failed = true;
      return r;
    }
    r.value = static_cast<Ext>(powq(static_cast<Quad>(a), static_cast<Quad>(b)));
  } else if (b == 0) {
    r.value = 1;
  } else {
    const Ext n = std::fabs(b);
    if (!(n <= 2000) || std::trunc(b) != b) {
      r.failed = true;
      return r;
    }
    // The magnitudes of the repeated products grow or fall steadily, so only
    // the last of them can pass 1E1000.
    const Ext v = static_cast<Ext>(powq(static_cast<Quad>(a), static_cast<Quad>(n)));
    if (std::fabs(v) > 1E1000L) {
      r.failed = true;
      return r;
    }
    // 0 to a negative power would be 1/0; the finiteness check below refuses it.
    r.value = b < 0 ? static_cast<Ext>(powq(static_cast<Quad>(a), static_cast<Quad>(b))) : v;
  }
  if (!IsFinite(r.value)) {
    r.value = 0;
    r.failed = true;
  }
  return r;
}

IntArgResult IntArgInRange(const Cell& c, int32_t lo, int32_t hi) {
  IntArgResult r;
  if (c.ImValid) return r;
  const Ext re = c.Re;
  const Ext rounded = std::nearbyint(re);  // default rounding: ties to even
  constexpr Ext kMin = std::numeric_limits<int32_t>::min();
  constexpr Ext kMax = std::numeric_limits<int32_t>::max();
  if (!(rounded >= kMin && rounded <= kMax)) {
    // Beyond int32 (or NaN): no conversion, which would be undefined.
    r.n = std::isnan(re) ? 0
                         : (re > 0 ? std::numeric_limits<int32_t>::max()
                                   : std::numeric_limits<int32_t>::min());
    return r;
  }
  r.n = static_cast<int32_t>(rounded);
  r.ok = r.n >= lo && r.n <= hi && !(re > rounded + 0.1L) && !(re < rounded - 0.1L);
  return r;
}

}  // namespace varnex
