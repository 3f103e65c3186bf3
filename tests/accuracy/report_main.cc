// make accuracy: every function on 10^5 arguments (or the count given as the
// first argument), one line per function and mode; then every complex and
// polar operation the same way, with the largest error of each part. A
// second argument "real" or "complex" runs only that table.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "accuracy/catalogue.h"
#include "accuracy/complex_catalogue.h"

int main(int argc, char** argv) {
  using namespace varnex::accuracy;
  const long count = argc > 1 ? std::atol(argv[1]) : 100000;
  const std::string only = argc > 2 ? argv[2] : "";
  long wrongTotal = 0;
  if (only != "complex") {
    Catalogue catalogue;
    std::printf("| function | arguments tried | wrong displayed digits | max ulp |\n");
    std::printf("|---|---:|---:|---:|\n");
    for (const Function& f : catalogue.functions()) {
      const Tally t = Run(f, count);
      wrongTotal += t.wrong;
      std::printf("| %s | %ld | %ld | %.2f |\n", f.name.c_str(), t.tried, t.wrong, t.maxUlp);
      std::fflush(stdout);
      for (const auto& e : t.examples) std::fprintf(stderr, "  %s\n", e.c_str());
    }
  }
  if (only != "real") {
    ComplexCatalogue catalogue;
    std::printf(
        "\n| complex operation | arguments tried | wrong displayed digits (stack line) | wrong "
        "14-digit parts | max ulp re | max ulp im |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    for (const ComplexFunction& f : catalogue.functions()) {
      const ComplexTally t = Run(catalogue, f, count);
      wrongTotal += t.wrongLines + t.wrongParts;
      std::printf("| %s | %ld | %ld | %ld | %.2f | %.2f |\n", f.name.c_str(), t.tried, t.wrongLines,
                  t.wrongParts, t.maxUlpRe, t.maxUlpIm);
      std::fflush(stdout);
      for (const auto& e : t.examples) std::fprintf(stderr, "  %s\n", e.c_str());
    }
  }
  std::printf("\n%ld wrong displayed digits in all\n", wrongTotal);
  return wrongTotal == 0 ? 0 : 1;
}
