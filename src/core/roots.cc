#include "core/roots.h"

#include <cmath>
#include <utility>

#include "core/units.h"

namespace varnex {

namespace {

class Search {
 public:
  Search(const RealFunction& f, int budget) : f_(f), budget_(budget) {}

  // f(x) into fx; false when the budget is spent or the evaluation failed.
  bool Eval(Ext x, Ext& fx) {
    if (r.evaluations >= budget_) return false;
    ++r.evaluations;
    const std::optional<Ext> v = f_(x);
    if (!v || !IsFinite(*v)) {
      r.status = RootResult::Failed;
      r.x = x;
      return false;
    }
    fx = *v;
    return true;
  }

  // The end: x with f(x).
  RootResult& End(RootResult::Status s, Ext x, Ext fx) {
    r.status = s;
    r.x = x;
    r.fx = fx;
    return r;
  }
  RootResult& OutOfBudget(Ext x, Ext fx) {
    return r.status == RootResult::Failed ? r : End(RootResult::NotFound, x, fx);
  }

  // Brent's method on a bracket: f(a) and f(b) have opposite signs. It stops
  // when f(b) = 0 or b and the other end of the bracket are neighbours, so
  // the root lies within one unit in the last place of b. Every step moves b
  // by at least that unit toward the other end, so it never stalls.
  RootResult& Brent(Ext a, Ext fa, Ext b, Ext fb) {
    Ext c = a, fc = fa, d = b - a, e = d;
    for (;;) {
      if (std::signbit(fb) == std::signbit(fc)) {
        c = a;
        fc = fa;
        d = e = b - a;
      }
      if (std::fabs(fc) < std::fabs(fb)) {
        a = b;
        b = c;
        c = a;
        fa = fb;
        fb = fc;
        fc = fa;
      }
      const Ext next = std::nextafter(b, c);
      if (fb == 0 || next == c) return End(RootResult::Root, b, fb);
      const Ext unit = std::fabs(next - b);
      const Ext m = (c - b) / 2;
      if (std::fabs(e) >= unit && std::fabs(fa) > std::fabs(fb)) {
        // Interpolation: the secant, or inverse quadratic through three points.
        Ext p, q;
        const Ext s = fb / fa;
        if (a == c) {
          p = 2 * m * s;
          q = 1 - s;
        } else {
          const Ext qa = fa / fc, rb = fb / fc;
          p = s * (2 * m * qa * (qa - rb) - (b - a) * (rb - 1));
          q = (qa - 1) * (rb - 1) * (s - 1);
        }
        if (p > 0) {
          q = -q;
        } else {
          p = -p;
        }
        if (2 * p < std::fmin(3 * m * q - std::fabs(unit * q), std::fabs(e * q))) {
          e = d;
          d = p / q;
        } else {
          d = e = m;  // bisection
        }
      } else {
        d = e = m;
      }
      a = b;
      fa = fb;
      b = std::fabs(d) > unit ? b + d : next;
      // Rounding must not leave the bracket or stand still.
      if ((b - a) * (b - c) > 0 || b == a) b = next;
      if (!Eval(b, fb)) return OutOfBudget(a, fa);
    }
  }

  // No sign change between the guesses: secant steps until one appears.
  RootResult& Secant(Ext x0, Ext f0, Ext x1, Ext f1) {
    for (;;) {
      if (std::fabs(f0) < std::fabs(f1)) {
        std::swap(x0, x1);
        std::swap(f0, f1);
      }
      Ext x2;
      if (f1 == f0) {
        x2 = x1 + (x1 - x0);  // flat: step on
      } else {
        x2 = x1 - f1 * ((x1 - x0) / (f1 - f0));
        // A secant that flies off is held to a hundred times the last step.
        const Ext far = 100 * std::fabs(x1 - x0);
        if (!(std::fabs(x2 - x1) <= far)) x2 = x1 + std::copysign(far, x2 - x1);
      }
      if (!IsFinite(x2)) return End(RootResult::NotFound, x1, f1);
      if (x2 == x1) return AtLeast(x1, f1);
      Ext f2;
      if (!Eval(x2, f2)) return OutOfBudget(x1, f1);
      if (f2 == 0) return End(RootResult::Root, x2, f2);
      if (std::signbit(f2) != std::signbit(f1)) return Brent(x1, f1, x2, f2);
      // Steps that shrink to the last bits without a sign change: look at
      // the neighbours; no change there means an extremum, not a root.
      if (std::fabs(x2 - x1) <= 4 * std::fabs(std::nextafter(x1, x2) - x1)) {
        return std::fabs(f2) < std::fabs(f1) ? AtLeast(x2, f2) : AtLeast(x1, f1);
      }
      x0 = x1;
      f0 = f1;
      x1 = x2;
      f1 = f2;
    }
  }

  // Where the secant settled: a sign change to a neighbour is a root there,
  // else an extremum.
  RootResult& AtLeast(Ext x, Ext fx) {
    for (Ext side : {-1.0L, 1.0L}) {
      const Ext n = std::nextafter(x, side * INFINITY);
      Ext fn;
      if (!Eval(n, fn)) return OutOfBudget(x, fx);
      if (fn == 0) return End(RootResult::Root, n, fn);
      if (std::signbit(fn) != std::signbit(fx)) return Brent(x, fx, n, fn);
    }
    return End(RootResult::Extremum, x, fx);
  }

  RootResult r;

 private:
  const RealFunction& f_;
  int budget_;
};

}  // namespace

RootResult FindRoot(const RealFunction& f, Ext a, Ext b, int maxEvaluations) {
  Search s(f, maxEvaluations);
  Ext fa, fb;
  if (!s.Eval(a, fa)) return s.r;
  if (fa == 0) return s.End(RootResult::Root, a, fa);
  // Two equal guesses: the second a little beside the first.
  if (b == a) b = a == 0 ? 1 : a * (1 + 1E-3L);
  if (!s.Eval(b, fb)) return s.OutOfBudget(a, fa);
  if (fb == 0) return s.End(RootResult::Root, b, fb);
  if (std::signbit(fa) != std::signbit(fb)) return s.Brent(a, fa, b, fb);
  return s.Secant(a, fa, b, fb);
}

}  // namespace varnex
