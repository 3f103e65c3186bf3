// Summaries of a list of readings and a straight line through points, in
// sums that keep every digit: the mean of 1E9+1, 1E9+2, 1E9+3 is 1E9+2 and
// their sample deviation exactly 1.
#pragma once

#include <optional>
#include <span>

#include "core/cell.h"

namespace varnex {

// The readings' sum, nearest to the exact one.
Ext Sum(std::span<const Ext> x);
// Empty readings have none.
std::optional<Ext> Mean(std::span<const Ext> x);
// The sample standard deviation (n - 1); none below two readings.
std::optional<Ext> SampleDeviation(std::span<const Ext> x);
// The middle reading, or the mean of the two middle ones.
std::optional<Ext> Median(std::span<const Ext> x);

// y = a + b x by least squares, with the correlation coefficient r (0 when
// the y do not vary); none below two points or when every x is the same.
struct LineFit {
  Ext a = 0, b = 0, r = 0;
};
std::optional<LineFit> FitLine(std::span<const Ext> x, std::span<const Ext> y);

}  // namespace varnex
