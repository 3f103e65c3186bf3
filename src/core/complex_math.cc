#include "core/complex_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/elementary_quad.h"
#include "core/units.h"
#include "core/wide.h"

namespace varnex {

namespace {

Wide W(Ext x) { return WideOf(x); }
Wide W(Quad x) { return WideOf(x); }

bool Finite(const Wide& a) { return a.hi - a.hi == 0; }
bool FiniteParts(Complex c) { return IsFinite(c.re) && IsFinite(c.im); }

// ---- complex values in the wide format ----

struct WideComplex {
  Wide re, im;
};

WideComplex Mul(const WideComplex& x, const WideComplex& y) {
  return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
}

WideComplex Div(const WideComplex& x, const WideComplex& y) {
  const Wide den = y.re * y.re + y.im * y.im;
  return {(x.re * y.re + x.im * y.im) / den, (x.im * y.re - x.re * y.im) / den};
}

Complex Rounded(const WideComplex& z) { return {ToExt(z.re), ToExt(z.im)}; }

// ---- angles ----

Wide TwoPi() { return Scaled(WidePi(), 1); }
Quad Ln2Q() { return ToQuad(WideLn2()); }
Quad Abs(Quad q) { return q < 0 ? -q : q; }

// The angle of x modulo 2 pi by the 113-bit sine and cosine, whose own
// reduction uses pi to as many bits as the largest angle needs.
Quad AngleOfSinCos(Quad x) {
  Quad s, c;
  sincosq(x, &s, &c);
  return atan2q(s, c);
}

// The remainder of v modulo m (360 or 2), exact: of each part apart, a part
// below 1 being its own remainder.
Wide Remainder(const Wide& v, int m) {
  const auto part = [m](const Wide& p) { return p.exp > 0 ? W(fmodq(ToQuad(p), m)) : p; };
  return part(Leading(v)) + part(Trailing(v));
}

// Into (-180, 180] or (-pi, pi], from the exact value.
Wide Reduce(const Wide& v, bool degrees) {
  if (!Finite(v) || IsZero(v)) return v;
  if (v.exp > 16384) return WideOf(nanq(""));
  const Wide full = degrees ? W(static_cast<Quad>(360)) : TwoPi();
  const Wide half = degrees ? W(static_cast<Quad>(180)) : WidePi();
  Wide r;
  if (degrees) {
    // fmod is exact: no digit of a huge angle is lost.
    r = Remainder(v, 360);
  } else if (v.exp <= 40) {
    r = v - W(rintq(ToQuad(v / full))) * full;
  } else {
    const Wide t = Trailing(v);
    r = W(AngleOfSinCos(ToQuad(Leading(v)))) +
        (t.exp > 1 && Abs(ToQuad(t)) > 3 ? W(AngleOfSinCos(ToQuad(t))) : t);
  }
  if (!Finite(r)) return r;
  while (Sign(r - half) > 0) r = r - full;
  while (Sign(r + half) <= 0) r = r + full;
  return r;
}

bool InRange(const Wide& v, bool degrees) {
  const Wide bound = degrees ? W(static_cast<Quad>(180)) : W(kPi);
  return Sign(v - bound) <= 0 && Sign(v + bound) >= 0;
}

// An angle within -180..180 (or within the processor's -pi..pi) stays as it
// is; any other is reduced.
Wide ReduceOutside(const Wide& v, bool degrees) {
  return InRange(v, degrees) ? v : Reduce(v, degrees);
}

// a + b reduced so. A sum in range is exact; any other is taken from the two
// angles reduced first, so that a small angle beside a huge one still counts.
Wide AngleSum(const Wide& a, const Wide& b, bool degrees) {
  const Wide s = a + b;
  if (InRange(s, degrees)) return s;
  return Reduce(Reduce(a, degrees) + Reduce(b, degrees), degrees);
}

bool Degrees(Ext angleFactor) { return angleFactor == DegToRad; }

// The sine and cosine of an angle in the unit of angleFactor. A tiny angle,
// whose 113-bit sine would lose bits below the normal range, is its own sine
// there: a long vector at that angle keeps every digit of its small part.
void SinCos(Ext angle, Ext angleFactor, Wide& s, Wide& c) {
  if (angle != 0 && std::fabs(angle) < 1E-100L) {
    s = W(angle) * (Degrees(angleFactor) ? WideDegree() : W(angleFactor));
    c = W(static_cast<Quad>(1));
    return;
  }
  Quad qs, qc;
  SinCosQuad(angle, angleFactor, qs, qc);
  s = W(qs);
  c = W(qc);
}

// ---- logarithm, exponential and the half turns of the power ----

// ln x of a positive wide value, to 113 bits.
Quad Ln(const Wide& x) {
  Quad h = x.hi, l = ldexpq(x.lo, static_cast<int>(std::max(x.loExp - x.exp, -20000L)));
  long e = x.exp;
  if (h < static_cast<Quad>(0.70710678118654752440L)) {
    h *= 2;
    l *= 2;
    e -= 1;
  }
  // h - 1 is exact, and log1p keeps the digits of a value near 1.
  return log1pq((h - 1) + l) + static_cast<Quad>(e) * Ln2Q();
}

// e^p, its exponent kept apart so that nothing overflows on the way.
Wide Exp(const Wide& p) {
  const Quad k = rintq(ToQuad(p) / Ln2Q());
  const Wide r = p - W(k) * WideLn2();
  return Scaled(W(expq(ToQuad(r))), static_cast<long>(k));
}

// sin(pi t) and cos(pi t), exact at the quarter turns.
void SinCosPi(const Wide& t, Quad& s, Quad& c) {
  s = 0;
  c = 1;
  if (IsZero(t) || t.exp > 300) return;  // beyond 2^300 every value is an even number
  Wide r = Remainder(t, 2);
  const Quad n = rintq(2 * ToQuad(r));
  r = r - W(n / 2);
  Quad rs = 0, rc = 1;
  if (!IsZero(r)) {
    const Wide x = r * WidePi();
    const Quad xh = ToQuad(x);
    const Quad xl = ToQuad(x - W(xh));
    sincosq(xh, &rs, &rc);
    const Quad s0 = rs;
    rs += xl * rc;
    rc -= xl * s0;
  }
  TurnByQuarters(((static_cast<int>(n) % 4) + 4) % 4, rs, rc, s, c);
}

// The angle of a + jb in half turns (-1, 1], taken from the nearest axis so
// that a direction close to one keeps every digit of its small distance.
Wide HalfTurns(Ext a, Ext b) {
  const Quad qa = a, qb = b;
  if (b == 0) return W(static_cast<Quad>(a > 0 ? 0 : 1));
  Quad axis, away;
  if (std::fabs(b) <= std::fabs(a)) {
    axis = a > 0 ? 0 : (b > 0 ? 1 : -1);
    away = a > 0 ? atan2q(qb, qa) : -atan2q(qb, -qa);
  } else {
    axis = b > 0 ? static_cast<Quad>(0.5) : static_cast<Quad>(-0.5);
    away = b > 0 ? -atan2q(qa, qb) : atan2q(qa, -qb);
  }
  return W(axis) + W(away) / WidePi();
}

long Exponent(const WideComplex& z) {
  if (IsZero(z.re)) return z.im.exp;
  if (IsZero(z.im)) return z.re.exp;
  return z.re.exp > z.im.exp ? z.re.exp : z.im.exp;
}

// z^n by squaring; a magnitude far beyond the range ends it early.
bool IntegerPower(const WideComplex& z, Ext n, Complex& out) {
  const bool negative = n < 0;
  uint64_t k = static_cast<uint64_t>(negative ? -n : n);
  WideComplex result{W(static_cast<Quad>(1)), Wide{}};
  WideComplex base = z;
  constexpr long kFar = 1L << 20;
  while (k != 0) {
    if (k & 1) result = Mul(result, base);
    k >>= 1;
    if (k == 0) break;
    base = Mul(base, base);
    const long e = Exponent(base);
    if (e > kFar || e < -kFar) {
      // Beyond 2^(2^20) the result overflows; below its reciprocal it is 0.
      if ((e > 0) != negative) return false;
      out = {};
      return true;
    }
  }
  if (negative) result = Div({W(static_cast<Quad>(1)), Wide{}}, result);
  out = Rounded(result);
  return FiniteParts(out);
}

}  // namespace

// ---- arithmetic ----

Complex ComplexProduct(Ext a, Ext b, Ext c, Ext d) {
  return Rounded(Mul({W(a), W(b)}, {W(c), W(d)}));
}

Complex ComplexQuotient(Ext a, Ext b, Ext c, Ext d) {
  return Rounded(Div({W(a), W(b)}, {W(c), W(d)}));
}

Complex ComplexReciprocal(Ext a, Ext b) {
  return Rounded(Div({W(static_cast<Quad>(1)), Wide{}}, {W(a), W(b)}));
}

// n t / (n +- t) = (c |n|^2 +- a |t|^2 + j (d |n|^2 +- b |t|^2)) / |n +- t|^2
// for n = a + jb, t = c + jd: the product's parts, which cancel where a part
// of the result is small, are never formed; each numerator is the exact sum
// of products of three parts, and the denominator a sum of squares.
Complex ComplexParallel(Ext a, Ext b, Ext c, Ext d, bool inverse) {
  const Wide A = W(a), B = W(b), C = W(c), D = W(d);
  const Wide AA = A * A, BB = B * B, CC = C * C, DD = D * D;
  // The sum n + t (or n - t), exact.
  const Wide sr = inverse ? A - C : A + C, si = inverse ? B - D : B + D;
  const Wide den = sr * sr + si * si;
  // x |n|^2 + y |t|^2, or x |n|^2 - y |t|^2.
  const auto numerator = [&](const Wide& x, const Wide& y) {
    const Wide z = inverse ? -y : y;
    return Sum({x * AA, x * BB, z * CC, z * DD});
  };
  return {ToExt(numerator(C, A) / den), ToExt(numerator(D, B) / den)};
}

Ext RealParallel(Ext n, Ext t, bool inverse) {
  return ToExt(W(n) * W(t) / (inverse ? W(n) - W(t) : W(n) + W(t)));
}

// nn n / t with nn = a + jb, n = c + jd, t = e + jf: the numerator
// nn n conj(t) as sums of exact products of three parts.
Complex ComplexScale(Ext a, Ext b, Ext c, Ext d, Ext e, Ext f) {
  const Wide A = W(a), B = W(b), C = W(c), D = W(d), E = W(e), F = W(f);
  const Wide den = E * E + F * F;
  const Wide re = Sum({A * C * E, -(B * D * E), A * D * F, B * C * F});
  const Wide im = Sum({A * D * E, B * C * E, -(A * C * F), B * D * F});
  return {ToExt(re / den), ToExt(im / den)};
}

Ext RealScale(Ext nn, Ext n, Ext t) { return ToExt(W(nn) * W(n) / W(t)); }

Complex CapacitorAdmittance(Ext a, Ext f, Ext c) {
  return Rounded(Div({W(static_cast<Quad>(1)), Wide{}}, {W(a), TwoPi() * W(f) * W(c)}));
}

Ext Magnitude(Ext x, Ext y) { return ToExt(Sqrt(W(x) * W(x) + W(y) * W(y))); }

Complex ComplexSqrt(Ext a, Ext b) {
  if (a == 0 && b == 0) return {};
  const Wide A = W(a), B = W(b);
  const Wide m = Sqrt(A * A + B * B);
  // The root of the larger of (m +- a) / 2 first: nothing cancels.
  if (a >= 0) {
    const Wide re = Sqrt(Scaled(m + A, -1));
    return {ToExt(re), ToExt(B / Scaled(re, 1))};
  }
  const Wide im = Sqrt(Scaled(m - A, -1));
  const Wide re = (b < 0 ? -B : B) / Scaled(im, 1);
  return {ToExt(re), ToExt(b < 0 ? -im : im)};
}

// ---- vectors ----

PolarValue PolarOf(Ext x, Ext y, Ext angleFactor) {
  PolarValue p;
  if (!IsFinite(x) || !IsFinite(y) || (x == 0 && y == 0)) {
    p.undefined = true;
    return p;
  }
  p.length = Magnitude(x, y);
  // y = -0 lies on the negative real axis too: +180 degrees.
  const Quad rad = atan2q(y == 0 ? static_cast<Quad>(0) : static_cast<Quad>(y), x);
  if (Degrees(angleFactor))
    p.angle = ToExt(W(rad) * WideRadianDegrees());
  else
    p.angle = ToExt(W(rad) / W(angleFactor));
  return p;
}

Complex RectOf(Ext length, Ext angle, Ext angleFactor) {
  Wide s, c;
  SinCos(angle, angleFactor, s, c);
  return {ToExt(W(length) * c), ToExt(W(length) * s)};
}

Ext ReduceDegrees(Ext degrees) {
  if (!(std::fabs(degrees) > 180)) return degrees;
  return ToExt(Reduce(W(degrees), true));
}

Ext ReduceRadians(Ext radians) {
  if (!(std::fabs(radians) > kPi)) return radians;
  return ToExt(Reduce(W(radians), false));
}

Ext ReducedAngleSum(Ext a, Ext b, bool degrees) { return ToExt(AngleSum(W(a), W(b), degrees)); }

Ext TurnedAngle(Ext a, bool degrees) {
  return ToExt(AngleSum(W(a), degrees ? W(static_cast<Quad>(180)) : WidePi(), degrees));
}

Ext DegreesToReducedRadians(Ext degrees) {
  return ToExt(ReduceOutside(W(degrees), true) * WideDegree());
}

Ext RadiansToReducedDegrees(Ext radians) {
  return ToExt(ReduceOutside(W(radians), false) * WideRadianDegrees());
}

Ext LengthTimesSin(Ext l, Ext angle, Ext angleFactor) {
  Wide s, c;
  SinCos(angle, angleFactor, s, c);
  return ToExt(W(l) * s);
}

Ext LengthTimesCos(Ext l, Ext angle, Ext angleFactor) {
  Wide s, c;
  SinCos(angle, angleFactor, s, c);
  return ToExt(W(l) * c);
}

// ---- powers ----

bool RealPower(Ext y, Ext x, Ext& out) {
  if (!IsFinite(y) || !IsFinite(x)) return false;
  if (y == 0) {
    if (x < 0) return false;
    out = x == 0 ? 1 : 0;
    return true;
  }
  if (y < 0 && std::trunc(x) != x) return false;
  out = static_cast<Ext>(powq(static_cast<Quad>(y), static_cast<Quad>(x)));
  return IsFinite(out);
}

bool ComplexPower(Ext a, Ext b, Ext c, Ext d, Complex& out) {
  if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c) || !IsFinite(d)) return false;
  if (a == 0 && b == 0) {
    if (c == 0 && d == 0) {
      out = {1, 0};
      return true;
    }
    if (!(c > 0)) return false;
    out = {};
    return true;
  }
  if (d == 0 && std::trunc(c) == c && std::fabs(c) < 0x1p63L)
    return IntegerPower({W(a), W(b)}, c, out);
  // w ln z = (c L - d arg) + j (c arg + d L), arg = pi T, the imaginary
  // part kept in half turns so that the quarter turns stay exact.
  const Wide z2 = W(a) * W(a) + W(b) * W(b);
  const Wide L = W(Ln(z2) / 2);
  const Wide T = HalfTurns(a, b);
  const Wide C = W(c), D = W(d);
  const Wide p = C * L - D * T * WidePi();
  const Wide q = C * T + D * L / WidePi();
  if (p.exp > 16) {
    // |p| beyond 2^16: e^p overflows or is 0 to the last bit.
    if (Sign(p) > 0) return false;
    out = {};
    return true;
  }
  const Wide m = Exp(p);
  Quad s, co;
  SinCosPi(q, s, co);
  out = {ToExt(m * W(co)), ToExt(m * W(s))};
  return FiniteParts(out);
}

bool PolarPower(Ext r, Ext angle, Ext x, bool degrees, Ext& length, Ext& angleOut) {
  if (!(r > 0) || !IsFinite(angle) || !RealPower(r, x, length)) return false;
  // The principal value: the angle first into (-180, 180] or (-pi, pi].
  const Wide theta = Reduce(W(angle), degrees);
  angleOut = ToExt(ReduceOutside(W(x) * theta, degrees));
  return IsFinite(angleOut);
}

}  // namespace varnex
