#include "core/quadrature.h"

#include <cmath>

#include "core/units.h"

namespace varnex {

namespace {

constexpr Ext kHalfPiL = 1.5707963267948966192313216916397514L;
// Levels of halving before an interval that has not converged is split.
constexpr int kLevelsBeforeSplit = 6;
// Sums that agree to this part of the integral of |f| have nothing more to give.
constexpr Ext kAgreement = 1E-18L;
constexpr int kSplitsMax = 60;

struct Estimate {
  Ext value = 0, error = 0;
  Ext magnitude = 0;  // the same rule on |f|: the scale of the error
  bool converged = false;
  bool complete = false;  // every level it started was finished
};

class Rule {
 public:
  Rule(const RealFunction& f, int budget) : f_(f), budget_(budget) {}

  // The rule on [a, b] until its levels agree within goal (absolute) or to
  // the last digits, at most kLevelsBeforeSplit halvings.
  Estimate Interval(Ext a, Ext b, Ext goal) {
    Estimate e;
    const Ext mid = a / 2 + b / 2, half = b / 2 - a / 2;
    Ext fm;
    if (!Eval(mid, fm)) return e;
    Ext h = 1;
    // Sums over the nodes at t = k h, weights without the factor h.
    Ext sum = kHalfPiL * fm, sumAbs = std::fabs(sum);
    if (!AddNodes(a, b, half, h, 1, 1, sum, sumAbs)) return e;
    e.value = h * half * sum;
    e.magnitude = std::fabs(h * half * sumAbs);
    e.error = std::fabs(e.value);
    e.complete = true;
    for (int level = 1; level <= kLevelsBeforeSplit; ++level) {
      const Ext previous = e.value, previousError = e.error;
      h /= 2;
      if (!AddNodes(a, b, half, h, 1, 2, sum, sumAbs)) {
        e.complete = false;
        return e;
      }
      e.value = h * half * sum;
      e.magnitude = std::fabs(h * half * sumAbs);
      e.error = std::fabs(e.value - previous);
      if (e.error <= kAgreement * e.magnitude || (level >= 3 && e.error <= goal)) {
        e.converged = true;
        return e;
      }
      // The rule gains digits by the doubling on a smooth integrand; where it
      // gains only a few (a kink, a peak inside), halving the interval is cheaper.
      if (level >= 3 && e.error > previousError / 20) return e;
    }
    return e;
  }

  // Interval, halved where it does not converge: a piece that cannot be
  // finished keeps the estimate of the whole.
  Estimate Adaptive(Ext a, Ext b, Ext relativeGoal, Ext scale, int depth) {
    Estimate whole = Interval(a, b, relativeGoal * scale);
    if (failed || whole.converged || !whole.complete || depth >= kSplitsMax) return whole;
    const Ext mid = a / 2 + b / 2;
    if (mid == a || mid == b) return whole;
    // Each half aims at half the goal, on the scale of the whole known so far.
    const Ext s = std::fmax(scale, whole.magnitude);
    const Estimate left = Adaptive(a, mid, relativeGoal / 2, s, depth + 1);
    if (failed) return left;
    const Estimate right = Adaptive(mid, b, relativeGoal / 2, s, depth + 1);
    if (failed) return right;
    if (!left.complete || !right.complete) return whole;
    Estimate sum;
    sum.value = left.value + right.value;
    sum.error = left.error + right.error;
    sum.magnitude = left.magnitude + right.magnitude;
    sum.converged = left.converged && right.converged;
    sum.complete = true;
    return sum;
  }

  int used = 0;
  bool failed = false;

 private:
  bool Eval(Ext x, Ext& fx) {
    if (used >= budget_) return false;
    ++used;
    const std::optional<Ext> v = f_(x);
    if (!v || !IsFinite(*v)) {
      failed = true;
      return false;
    }
    fx = *v;
    return true;
  }

  // Adds the nodes at t = k h for k = first, first + step, ... on each side
  // of the middle, until their terms no longer count or the nodes reach the
  // end (which is never evaluated). The sides end apart: near 0 the nodes
  // crowd far closer than near 1.
  bool AddNodes(Ext a, Ext b, Ext half, Ext h, int first, int step, Ext& sum, Ext& sumAbs) {
    for (int side = -1; side <= 1; side += 2) {
      const Ext end = side < 0 ? a : b;
      int small = 0;
      for (int k = first;; k += step) {
        const Ext t = k * h;
        const Ext u = kHalfPiL * std::sinh(t);
        // 1 - tanh(u), exact near the ends where the nodes crowd.
        const Ext d = 2 / (std::exp(2 * u) + 1);
        const Ext x = end - side * half * d;
        if (d == 0 || x == end) break;
        const Ext w = kHalfPiL * std::cosh(t) * d * (2 - d);
        Ext fx;
        if (!Eval(x, fx)) return false;
        sum += w * fx;
        const Ext size = std::fabs(w * fx);
        sumAbs += size;
        small = size <= 1E-21L * sumAbs ? small + 1 : 0;
        if (small >= 2) break;
      }
    }
    return true;
  }

  const RealFunction& f_;
  int budget_;
};

}  // namespace

IntegralResult Integrate(const RealFunction& f, Ext a, Ext b, int maxEvaluations) {
  IntegralResult r;
  if (a == b) {
    r.status = IntegralResult::Converged;
    return r;
  }
  Rule rule(f, maxEvaluations);
  const Estimate e = rule.Adaptive(a, b, kIntegralRelativeGoal / 10, 0, 0);
  r.evaluations = rule.used;
  if (rule.failed) {
    r.status = IntegralResult::Failed;
    return r;
  }
  r.value = e.value;
  r.error = e.error;
  r.status = e.converged || e.error <= kIntegralRelativeGoal * e.magnitude
                 ? IntegralResult::Converged
                 : IntegralResult::Rough;
  return r;
}

}  // namespace varnex
