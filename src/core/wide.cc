#include "core/wide.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace varnex {

namespace {

bool Finite(Quad q) { return q - q == 0; }

// s + t = a + b exactly, s the rounded sum.
void TwoSum(Quad a, Quad b, Quad& s, Quad& t) {
  s = a + b;
  const Quad bb = s - a;
  t = (a - (s - bb)) + (b - bb);
}
// The same when |a| >= |b| (or a = 0).
void FastTwoSum(Quad a, Quad b, Quad& s, Quad& t) {
  s = a + b;
  t = b - (s - a);
}

Wide Norm(Quad hi, Quad lo, long exp) {
  Quad s, t;
  TwoSum(hi, lo, s, t);
  if (!Finite(s)) return {s, 0, 0};
  if (s == 0) return {};
  int k = 0;
  s = frexpq(s, &k);
  return {s, ldexpq(t, -k), exp + k};
}

Quad QuadFromWords(uint64_t low, uint64_t high) {
  const uint64_t words[2] = {low, high};
  Quad q;
  std::memcpy(&q, words, sizeof q);
  return q;
}

Wide Constant(uint64_t h0, uint64_t h1, uint64_t l0, uint64_t l1) {
  return Norm(QuadFromWords(h0, h1), QuadFromWords(l0, l1), 0);
}

}  // namespace

Wide WideOf(Ext x) { return Norm(static_cast<Quad>(x), 0, 0); }
Wide WideOf(Quad x) { return Norm(x, 0, 0); }
Wide WideOf(Quad hi, Quad lo, long exp) { return Norm(hi, lo, exp); }

Wide Scaled(const Wide& a, long k) {
  if (IsZero(a) || !Finite(a.hi)) return a;
  return {a.hi, a.lo, a.exp + k};
}

Wide operator-(const Wide& a) { return {-a.hi, -a.lo, a.exp}; }

Wide operator+(const Wide& x, const Wide& y) {
  if (!Finite(x.hi) || !Finite(y.hi)) return {x.hi + y.hi, 0, 0};
  if (IsZero(x)) return y;
  if (IsZero(y)) return x;
  Wide a = x, b = y;
  if (a.exp < b.exp) std::swap(a, b);
  const long d = a.exp - b.exp;
  // Far below the last of the 226 bits, b changes nothing but a tie, or the
  // side of a bound that a is exactly on.
  if (d > 400) {
    if (a.lo == 0) {
      // Kept in the low part while it fits there (a small angle beside a
      // quarter turn needs it), else as its sign alone.
      a.lo = d < 16000 ? ldexpq(b.hi, static_cast<int>(-d)) : ldexpq(b.hi, -16000);
    }
    return a;
  }
  const Quad bh = ldexpq(b.hi, static_cast<int>(-d));
  const Quad bl = ldexpq(b.lo, static_cast<int>(-d));
  // The accurate double-word sum: its error is a few units of the 226th bit
  // of the result, whatever cancels.
  Quad sh, sl, th, tl, vh, vl, zh, zl;
  TwoSum(a.hi, bh, sh, sl);
  TwoSum(a.lo, bl, th, tl);
  FastTwoSum(sh, sl + th, vh, vl);
  FastTwoSum(vh, tl + vl, zh, zl);
  return Norm(zh, zl, a.exp);
}

Wide operator-(const Wide& a, const Wide& b) { return a + (-b); }

Wide operator*(const Wide& a, const Wide& b) {
  if (!Finite(a.hi) || !Finite(b.hi)) return {a.hi * b.hi, 0, 0};
  if (IsZero(a) || IsZero(b)) return {};
  const Quad p = a.hi * b.hi;
  Quad e = fmaq(a.hi, b.hi, -p);
  e += a.hi * b.lo + a.lo * b.hi;
  return Norm(p, e, a.exp + b.exp);
}

Wide operator/(const Wide& a, const Wide& b) {
  if (IsZero(b) || !Finite(a.hi) || !Finite(b.hi)) return {a.hi / b.hi, 0, 0};
  if (IsZero(a)) return {};
  // Three quotients of the leading parts, each taking the remainder of the last.
  Wide q = Norm(a.hi / b.hi, 0, a.exp - b.exp);
  for (int step = 0; step < 2; ++step) {
    const Wide r = a - q * b;
    if (IsZero(r)) break;
    q = q + Norm(r.hi / b.hi, 0, r.exp - b.exp);
  }
  return q;
}

Wide Sqrt(const Wide& a) {
  if (!Finite(a.hi) || a.hi < 0) return {sqrtq(a.hi), 0, 0};
  if (IsZero(a)) return {};
  Quad h = a.hi, l = a.lo;
  long e = a.exp;
  if (e & 1) {
    h *= 2;
    l *= 2;
    e -= 1;
  }
  const Quad s = sqrtq(h);
  const Wide root = Norm(s, 0, e / 2);
  // One Newton step on the residual: s + (a - s^2) / 2s.
  const Wide r = a - root * root;
  if (IsZero(r)) return root;
  return root + Norm(r.hi / (2 * s), 0, r.exp - e / 2);
}

Ext ToExt(const Wide& a) {
  if (!Finite(a.hi)) return static_cast<Ext>(a.hi);
  if (IsZero(a)) return 0;
  if (a.exp > 16384) return a.hi > 0 ? HUGE_VALL : -HUGE_VALL;
  // The significant bits that the result keeps: 64, fewer below the normal range.
  const long p = a.exp >= -16381 ? 64 : a.exp + 16445;
  if (p < 0) return a.hi > 0 ? 0.0L : -0.0L;
  const Quad m = ldexpq(a.hi, static_cast<int>(p));
  Quad r = rintq(m);  // ties to even
  const Quad d = m - r;
  const Quad half = static_cast<Quad>(0.5);
  // An exact tie of hi alone is broken by the sign of lo.
  if (d == half && a.lo > 0) r += 1;
  if (d == -half && a.lo < 0) r -= 1;
  return std::ldexp(static_cast<Ext>(r), static_cast<int>(a.exp - p));
}

Quad ToQuad(const Wide& a) {
  if (!Finite(a.hi) || IsZero(a)) return a.hi;
  return ldexpq(a.hi + a.lo, static_cast<int>(a.exp));
}

const Wide& WidePi() {
  static const Wide k = Constant(0x8469898CC51701B8ull, 0x4000921FB54442D1ull,
                                 0xA67CC74020BBEA64ull, 0x3F8DCD129024E088ull);
  return k;
}
const Wide& WideDegree() {
  static const Wide k = Constant(0x915C1D8BECDD290Cull, 0x3FF91DF46A2529D3ull,
                                 0xF250CA38D7EAB25Aull, 0xBF87D937FA428857ull);
  return k;
}
const Wide& WideRadianDegrees() {
  static const Wide k = Constant(0x7B86152EA6FE81A5ull, 0x4004CA5DC1A63C1Full,
                                 0x1A07E91992EC5EB2ull, 0xBF9241465BEAED04ull);
  return k;
}
const Wide& WideLn2() {
  static const Wide k = Constant(0xF35793C7673007E6ull, 0x3FFE62E42FEFA39Eull,
                                 0xACE93A4EBE5D148Full, 0xBF8A2A17E1979B31ull);
  return k;
}

}  // namespace varnex
