#include "core/extmath.h"

#include <cmath>
#include <limits>

#include "core/units.h"

namespace varnex {

namespace {

const Ext kArcSinCoef[17] = {
    1.486666493287103L,
    3.8853033716523E-2L,
    2.885441422084E-3L,
    2.88421833448E-4L,
    3.3223671928E-5L,
    4.158477878E-6L,
    5.49650453E-7L,
    7.5500784E-8L,
    1.0671938E-8L,
    1.54218E-9L,
    2.26811E-10L,
    3.3839E-11L,
    5.109E-12L,
    7.79E-13L,
    1.2E-13L,
    1.9E-14L,
    3E-15L,
};

const Ext kErfCoef[27] = {
    3.887303655222904L,
    -1.381631420019799L,
    0.647316404854584L,
    -0.305931024422036L,
    0.13867974720203L,
    -5.9247456591259E-2L,
    2.3691751824928E-2L,
    -8.84736263524E-3L,
    3.085661711361E-3L,
    -1.006386351238E-3L,
    3.07546328843E-4L,
    -8.8261983755E-5L,
    2.3845096166E-5L,
    -6.079100285E-6L,
    1.465972173E-6L,
    -3.35159934E-7L,
    7.2805795E-8L,
    -1.5057912E-8L,
    2.970947E-9L,
    -5.60213E-10L,
    1.01132E-10L,
    -1.7507E-11L,
    2.91E-12L,
    -4.65E-13L,
    7.2E-14L,
    -1.1E-14L,
    2E-15L,
};

const Ext kErfTailCoef[6] = {1.11185139L, -8.09033E-3L, 1.6777E-4L, -5.53E-6L, 2.4E-7L, -1E-8L};

}  // namespace

const ChebTable kArcSinCheb = {16, kArcSinCoef};
const ChebTable kErfCheb = {26, kErfCoef};
const ChebTable kErfTailCheb = {5, kErfTailCoef};

Ext ChebSeries(const ChebTable& table, Ext t) {
  Ext b = table.a[table.n];
  Ext d = 0;
  Ext e = 0;
  for (int k = table.n - 1; k >= 0; --k) {
    e = d;
    d = b;
    b = 2 * t * d - e + table.a[k];
  }
  return (b - e) / 2;
}

Ext ArcSinCheb(Ext x) {
  const Ext s = x < 0 ? -1.0L : 1.0L;
  const Ext y = 2 * x * x;
  if (y <= 1) return x * Sqrt2 * ChebSeries(kArcSinCheb, 2 * y - 1);
  if (y <= 2) return s * (HalfPi - std::sqrt(2 - y) * ChebSeries(kArcSinCheb, 3 - 2 * y));
  return s * HalfPi;
}

Ext ErfCheb(Ext x) {
  // A NaN goes back unchanged so that the caller sees it rather than a plausible +-1.
  if (std::isnan(x)) return x;
  const Ext s = x < 0 ? -1.0L : 1.0L;
  const Ext ax = std::fabs(x);
  if (ax <= 4) return x * ChebSeries(kErfCheb, x * x * 0.125L - 1) * 0.25L;
  if (ax <= 5.5L) {
    // The tail table expands x e^(x^2) erfc(x) in 2(4/x)^2 - 1; fed 4/x and left
    // undivided by x it would be off by up to a factor 5 and jump at 4.
    const Ext u = 4 / ax;
    return s * (1 - ChebSeries(kErfTailCheb, 2 * u * u - 1) * std::exp(-x * x) / ax);
  }
  return s;
}

Ext HypFunc(int mode, Ext x, bool* expError) {
  if (std::fabs(x) > 10000) return 1E2000L;
  const Ext e = std::exp(x);
  if (std::fabs(e) <= 1E-1000L) {
    if (expError) *expError = true;
    return e;
  }
  const Ext d = 1 / e;
  switch (mode) {
    case 0:
      return (e - d) * 0.5L;
    case 1:
      return (d + e) * 0.5L;
    case 2:
      return (e - d) / (e + d);
    case 3:
      return (e + d) / (e - d);
    case 4:
      return std::log(x + std::sqrt(x * x + 1));
    case 5:
      return e;
    case 6:
      return std::log((1 + x) / (1 - x)) * 0.5L;
    case 7:
      return std::log((x + 1) / (x - 1)) * 0.5L;
    default:
      return 0;
  }
}

VectorAngleResult VectorAngle(Ext x, Ext y, Ext angleFactor) {
  VectorAngleResult r;
  Ext rad;
  if (std::fabs(x) < 1E-20L) {
    if (std::fabs(y) < 1E-20L) {
      r.undefined = true;
      return r;
    }
    rad = y > 0 ? HalfPi : -HalfPi;
  } else {
    Ext c = 0;
    // The negative real axis counts as +180 degrees, so sqrt(-4) as a
    // rectangular value comes out as +j2.
    if (x < 0) c = y < 0 ? -kPi : kPi;
    rad = std::atan(y / x) + c;
  }
  r.angle = rad / angleFactor;
  // NaN or infinite parts have no direction; never hand one out as an angle.
  if (!IsFinite(r.angle)) {
    r.angle = 0;
    r.undefined = true;
  }
  return r;
}

ReducedAngle ReduceAngle(Ext x) {
  Ext m = x;
  if (!(x >= -kPi && x <= kPi)) {
    if (!IsFinite(x)) return {x, 1};
    const Ext twoPi = 2 * kPi;
    const Ext q = x / twoPi;
    m = (q - std::trunc(q)) * twoPi;
    if (m > kPi) {
      m -= twoPi;
    } else if (m <= -kPi) {
      m += twoPi;
    }
  }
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
    r.value = std::exp(t);
  } else if (b == 0) {
    r.value = 1;
  } else {
    const Ext n = std::fabs(b);
    if (!(n <= 2000) || std::trunc(b) != b) {
      r.failed = true;
      return r;
    }
    Ext v = 1;
    for (int i = static_cast<int>(n); i > 0; --i) {
      v *= a;
      if (std::fabs(v) > 1E1000L) {
        r.failed = true;
        return r;
      }
    }
    // 0 to a negative power would be 1/0; the finiteness check below refuses it.
    r.value = b < 0 ? 1 / v : v;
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
