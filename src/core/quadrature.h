// The integral of f from a to b by the double-exponential (tanh-sinh) rule:
// it converges fast for smooth integrands and for those singular at an end
// (1/sqrt(x), ln x at 0), and never evaluates f at the ends themselves. An
// interval that does not converge is halved, within the evaluation budget.
#pragma once

#include "core/roots.h"

namespace varnex {

struct IntegralResult {
  enum Status {
    Converged,  // the error estimate met the goal
    Rough,      // the budget ran out first: the best value, with its estimate
    Failed,     // an evaluation could not be made
  };
  Status status = Rough;
  Ext value = 0;
  Ext error = 0;  // the estimated absolute error
  int evaluations = 0;
};

constexpr int kIntegralEvaluationsMax = 10000;
constexpr Ext kIntegralRelativeGoal = 1E-12L;

IntegralResult Integrate(const RealFunction& f, Ext a, Ext b,
                         int maxEvaluations = kIntegralEvaluationsMax);

}  // namespace varnex
