// Every complex and polar operation of the keypad and the entry line, each in
// the angle modes where it differs, with its arguments and its truth: both
// parts, the imaginary flag and the kind the display shows.
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "accuracy/oracle.h"
#include "core/cell.h"

namespace varnex::accuracy {

// The operands, TOS first (t, then n = NOS, then nn).
struct CellArgs {
  Cell t, n, nn;
};

// The true result: both parts and how the display shows them.
struct ComplexTruth {
  Real re, im;
  bool imValid = true;
  int32_t kind = kindKart;
};

struct ComplexFunction {
  std::string name;  // "* (rect)", "pol (deg)"
  // Runs the operation; false when it refused. The result and its stack line.
  std::function<bool(const CellArgs&, Cell&, std::string&)> shown;
  // The truth; false when there is none (not defined there).
  std::function<bool(const CellArgs&, ComplexTruth&)> truth;
  // A refusal of the calculator's own rules besides a part beyond the range.
  std::function<bool(const CellArgs&)> mayRefuse;
  std::vector<CellArgs> edges;
  std::function<CellArgs(std::mt19937_64&)> sample;
};

class ComplexCatalogue {
 public:
  ComplexCatalogue();
  ~ComplexCatalogue();
  const std::vector<ComplexFunction>& functions() const { return functions_; }
  // The stack line the display rules build from these part texts.
  std::string Line(const std::string& re, const std::string& im, bool imValid, int32_t kind) const;

 private:
  struct Engine;
  std::unique_ptr<Engine> engine_;
  std::vector<ComplexFunction> functions_;
};

struct ComplexTally {
  long tried = 0;
  long wrongLines = 0;  // stack lines unlike the true line, wrong refusals, values beyond the range
  long wrongParts = 0;  // parts whose 14-digit text is unlike the truth so rounded
  double maxUlpRe = 0;
  double maxUlpIm = 0;
  std::vector<std::string> examples;
};

ComplexTally Run(const ComplexCatalogue& catalogue, const ComplexFunction& f, long count);

}  // namespace varnex::accuracy
