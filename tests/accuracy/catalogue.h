// Every function of the keypad commands and of the entry line, each in the
// angle modes where it differs, with its argument ranges and its truth.
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "accuracy/oracle.h"
#include "core/cell.h"

namespace varnex::accuracy {

using Rng = std::mt19937_64;

struct Args {
  Ext x = 0;  // TOS, or the function's argument
  Ext y = 0;  // NOS of the two-argument commands
};

struct Function {
  std::string name;  // "sin (deg)", "SIN( ) (arc)"
  // The value the calculator shows; false when it refused.
  std::function<bool(const Args&, Ext&)> shown;
  // The true value; false when the function is not defined there.
  std::function<bool(const Args&, mpfr_ptr)> truth;
  // A refusal that the calculator's own rules make (a guard of its own).
  std::function<bool(const Args&)> mayRefuse;
  // Arguments: the edge cases first, then random ones.
  std::vector<Args> edges;
  std::function<Args(Rng&)> sample;
};

// The functions, evaluated through one calculator that the catalogue owns.
class Catalogue {
 public:
  Catalogue();
  ~Catalogue();
  const std::vector<Function>& functions() const { return functions_; }

 private:
  struct Engine;
  std::unique_ptr<Engine> engine_;
  std::vector<Function> functions_;
};

struct Tally {
  long tried = 0;
  long wrong = 0;  // wrong displayed digits, wrong refusals or values beyond the range
  double maxUlp = 0;
  std::vector<std::string> examples;  // the first few failures, readable
};

// Runs the edge cases and then count random arguments (seeded by the name).
Tally Run(const Function& f, long count);

}  // namespace varnex::accuracy
