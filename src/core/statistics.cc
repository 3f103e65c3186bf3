#include "core/statistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/quad.h"

namespace varnex {

namespace {

// A sum in 113 bits with the rounding error of each step kept beside it
// (Neumaier): far more than the 64 bits it is rounded to at the end.
class ExactSum {
 public:
  void Add(Quad v) {
    const Quad t = sum_ + v;
    comp_ += fabsq(sum_) >= fabsq(v) ? (sum_ - t) + v : (v - t) + sum_;
    sum_ = t;
  }
  Quad Value() const { return sum_ + comp_; }

 private:
  static Quad fabsq(Quad v) { return v < 0 ? -v : v; }
  Quad sum_ = 0, comp_ = 0;
};

Quad Mean113(std::span<const Ext> x) {
  ExactSum s;
  for (Ext v : x) s.Add(v);
  return s.Value() / static_cast<Quad>(x.size());
}

// The sum of (x - m)^2 over the readings, about their own mean.
Quad SquaredDeviations(std::span<const Ext> x, Quad m) {
  ExactSum s;
  for (Ext v : x) {
    const Quad d = static_cast<Quad>(v) - m;
    s.Add(d * d);
  }
  return s.Value();
}

}  // namespace

Ext Sum(std::span<const Ext> x) {
  ExactSum s;
  for (Ext v : x) s.Add(v);
  return static_cast<Ext>(s.Value());
}

std::optional<Ext> Mean(std::span<const Ext> x) {
  if (x.empty()) return std::nullopt;
  return static_cast<Ext>(Mean113(x));
}

std::optional<Ext> SampleDeviation(std::span<const Ext> x) {
  if (x.size() < 2) return std::nullopt;
  const Quad var = SquaredDeviations(x, Mean113(x)) / static_cast<Quad>(x.size() - 1);
  return static_cast<Ext>(sqrtq(var));
}

std::optional<Ext> Median(std::span<const Ext> x) {
  if (x.empty()) return std::nullopt;
  std::vector<Ext> sorted(x.begin(), x.end());
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  if (n % 2) return sorted[n / 2];
  // Halves first: the mean of two huge readings does not overflow.
  return static_cast<Ext>(static_cast<Quad>(sorted[n / 2 - 1]) / 2 +
                          static_cast<Quad>(sorted[n / 2]) / 2);
}

std::optional<LineFit> FitLine(std::span<const Ext> x, std::span<const Ext> y) {
  if (x.size() < 2 || x.size() != y.size()) return std::nullopt;
  const Quad mx = Mean113(x), my = Mean113(y);
  ExactSum sxx, sxy, syy;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const Quad dx = static_cast<Quad>(x[i]) - mx, dy = static_cast<Quad>(y[i]) - my;
    sxx.Add(dx * dx);
    sxy.Add(dx * dy);
    syy.Add(dy * dy);
  }
  if (sxx.Value() == 0) return std::nullopt;
  LineFit f;
  const Quad b = sxy.Value() / sxx.Value();
  f.b = static_cast<Ext>(b);
  f.a = static_cast<Ext>(my - b * mx);
  if (syy.Value() != 0)
    f.r = static_cast<Ext>(sxy.Value() / sqrtq(sxx.Value()) / sqrtq(syy.Value()));
  return f;
}

}  // namespace varnex
