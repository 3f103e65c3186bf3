// make accuracy: every function on 10^5 arguments (or the count given as the
// first argument), one line per function and mode.
#include <cstdio>
#include <cstdlib>

#include "accuracy/catalogue.h"

int main(int argc, char** argv) {
  using namespace varnex::accuracy;
  const long count = argc > 1 ? std::atol(argv[1]) : 100000;
  Catalogue catalogue;
  long wrongTotal = 0;
  std::printf("| function | arguments tried | wrong displayed digits | max ulp |\n");
  std::printf("|---|---:|---:|---:|\n");
  for (const Function& f : catalogue.functions()) {
    const Tally t = Run(f, count);
    wrongTotal += t.wrong;
    std::printf("| %s | %ld | %ld | %.2f |\n", f.name.c_str(), t.tried, t.wrong, t.maxUlp);
    std::fflush(stdout);
    for (const auto& e : t.examples) std::fprintf(stderr, "  %s\n", e.c_str());
  }
  std::printf("\n%ld wrong displayed digits in all\n", wrongTotal);
  return wrongTotal == 0 ? 0 : 1;
}
