// A root of f between or near two guesses, to the last bit of the 80-bit
// value: Brent's bracketing method once the sign changes, secant steps to
// find a sign change when the guesses do not bracket one.
#pragma once

#include <functional>
#include <optional>

#include "core/cell.h"

namespace varnex {

// One evaluation of the function; nullopt when it could not be made (the
// search then ends at once).
using RealFunction = std::function<std::optional<Ext>(Ext)>;

struct RootResult {
  enum Status {
    Root,      // f(x) = 0, or a sign change between x and its neighbour
    Extremum,  // no sign change: the secant steps settled where |f| is least
    NotFound,  // the evaluation budget ran out
    Failed,    // an evaluation could not be made
  };
  Status status = NotFound;
  Ext x = 0;   // the root; the last x otherwise
  Ext fx = 0;  // f(x)
  int evaluations = 0;
};

constexpr int kRootEvaluationsMax = 200;

RootResult FindRoot(const RealFunction& f, Ext a, Ext b, int maxEvaluations = kRootEvaluationsMax);

}  // namespace varnex
