#include "core/wide.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace varnex {

namespace {

bool Finite(Quad q) { return q - q == 0; }

Wide NotFinite(Quad q) {
  Wide w;
  w.hi = q;
  return w;
}

// ldexpq for any exponent: beyond the 113-bit range it is 0 or infinite anyway.
Quad Ldexp(Quad m, long e) { return ldexpq(m, static_cast<int>(std::clamp(e, -40000L, 40000L))); }

// m * 2^e, m 0 or of magnitude in [0.5, 1).
struct Term {
  Quad m = 0;
  long e = 0;
};

Term TermOf(Quad q, long e) {
  if (q == 0) return {};
  int k = 0;
  q = frexpq(q, &k);
  return {q, e + k};
}

// Two terms further apart than this share no 113-bit frame (its range ends
// near 2^-16382); they overlap in no bit either, so they are their own sum.
constexpr long kApart = 16000;

// s + t = a + b exactly, s the sum rounded to 113 bits.
void TwoSum(Term a, Term b, Term& s, Term& t) {
  if (a.m == 0 || b.m == 0) {
    s = a.m == 0 ? b : a;
    t = {};
    return;
  }
  if (a.e < b.e) std::swap(a, b);
  const long d = a.e - b.e;
  if (d > kApart) {
    s = a;
    t = b;
    return;
  }
  const Quad x = a.m, y = ldexpq(b.m, static_cast<int>(-d));
  const Quad u = x + y;
  const Quad yy = u - x;
  const Quad v = (x - (u - yy)) + (y - yy);
  s = TermOf(u, a.e);
  t = TermOf(v, a.e);
}

// Terms of increasing magnitude, none 0 and no two sharing a bit: a sum kept
// exactly.
struct Expansion {
  static constexpr int kCapacity = 2 * kMostSummed + 1;
  std::array<Term, kCapacity> t;
  int n = 0;
};

// x + b, exactly; in place, as no term is written before it is read.
void Grow(Expansion& x, Term b) {
  if (b.m == 0) return;
  int n = 0;
  Term q = b;
  for (int i = 0; i < x.n; ++i) {
    Term s, h;
    TwoSum(q, x.t[i], s, h);
    if (h.m != 0) x.t[n++] = h;
    q = s;
  }
  if (q.m != 0) x.t[n++] = q;
  x.n = n;
}

// The exact sum, its leading part the sum to within one unit of its last
// place and the trailing part the rest to within one unit of its own.
Wide Compressed(const Expansion& x) {
  if (x.n == 0) return {};
  if (x.n <= 2) {
    // One sum rounded, and what it leaves.
    Term hi = x.t[x.n - 1], lo;
    if (x.n == 2) TwoSum(x.t[1], x.t[0], hi, lo);
    return {hi.m, lo.m, hi.e, lo.e};
  }
  // Compressed from the top and then from the bottom: no two neighbours can
  // then be summed into one without a rounding.
  std::array<Term, Expansion::kCapacity> g, h;
  int bottom = x.n - 1;
  Term q = x.t[x.n - 1];
  for (int i = x.n - 2; i >= 0; --i) {
    Term s, r;
    TwoSum(q, x.t[i], s, r);
    if (r.m != 0) {
      g[bottom--] = s;
      q = r;
    } else {
      q = s;
    }
  }
  g[bottom] = q;
  int top = 0;
  for (int i = bottom + 1; i < x.n; ++i) {
    Term s, r;
    TwoSum(g[i], q, s, r);
    if (r.m != 0) h[top++] = r;
    q = s;
  }
  Wide w;
  w.hi = q.m;
  w.exp = q.e;
  if (top > 0) {
    w.lo = h[top - 1].m;
    w.loExp = h[top - 1].e;
  }
  return w;
}

Wide SumOf(std::initializer_list<Term> terms) {
  Expansion x;
  for (const Term& t : terms) Grow(x, t);
  return Compressed(x);
}

Wide Norm(Quad hi, Quad lo, long exp) {
  if (!Finite(hi + lo)) return NotFinite(hi + lo);
  return SumOf({TermOf(hi, exp), TermOf(lo, exp)});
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

Wide Leading(const Wide& a) { return {a.hi, 0, a.exp, 0}; }
Wide Trailing(const Wide& a) { return a.lo == 0 ? Wide{} : Wide{a.lo, 0, a.loExp, 0}; }

Wide Scaled(const Wide& a, long k) {
  if (IsZero(a) || !Finite(a.hi)) return a;
  return {a.hi, a.lo, a.exp + k, a.loExp + k};
}

Wide operator-(const Wide& a) { return {-a.hi, -a.lo, a.exp, a.loExp}; }

Wide Sum(std::initializer_list<Wide> values) {
  Quad notFinite = 0;
  for (const Wide& v : values)
    if (!Finite(v.hi)) notFinite += v.hi;
  if (notFinite != 0) return NotFinite(notFinite);
  Expansion x;
  for (const Wide& v : values) {
    if (x.n + 2 > Expansion::kCapacity) {
      // More values than the sum holds exactly: what is summed so far is rounded.
      const Wide w = Compressed(x);
      x = {};
      Grow(x, {w.lo, w.loExp});
      Grow(x, {w.hi, w.exp});
    }
    Grow(x, {v.lo, v.loExp});
    Grow(x, {v.hi, v.exp});
  }
  return Compressed(x);
}

Wide operator+(const Wide& x, const Wide& y) {
  if (IsZero(x)) return y;
  if (IsZero(y)) return x;
  return Sum({x, y});
}

Wide operator-(const Wide& a, const Wide& b) { return a + (-b); }

Wide operator*(const Wide& a, const Wide& b) {
  if (!Finite(a.hi) || !Finite(b.hi)) return NotFinite(a.hi * b.hi);
  if (IsZero(a) || IsZero(b)) return {};
  // hi hi exactly as two terms; the products with a trailing part are the
  // smaller ones, each wrong by half a unit of its own 113th bit at most.
  const Quad p = a.hi * b.hi;
  const long e = a.exp + b.exp;
  return SumOf({TermOf(a.lo * b.lo, a.loExp + b.loExp), TermOf(a.hi * b.lo, a.exp + b.loExp),
                TermOf(a.lo * b.hi, a.loExp + b.exp), TermOf(fmaq(a.hi, b.hi, -p), e),
                TermOf(p, e)});
}

Wide operator/(const Wide& a, const Wide& b) {
  if (IsZero(b) || !Finite(a.hi) || !Finite(b.hi)) return NotFinite(a.hi / b.hi);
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
  if (!Finite(a.hi) || a.hi < 0) return NotFinite(sqrtq(a.hi));
  if (IsZero(a)) return {};
  Quad h = a.hi;
  long e = a.exp;
  if (e & 1) {
    h *= 2;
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
  return Ldexp(a.hi, a.exp) + Ldexp(a.lo, a.loExp);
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
