// varnex-cli: the calculator driven by action lines from files or standard input.
#include <unistd.h>

#include <fstream>
#include <iostream>

#include "cli/driver.h"

int main(int argc, char** argv) {
  varnex::CliDriver driver(std::cout, std::cerr, varnex::LocaleFromC());
  if (argc < 2) {
    driver.Run(std::cin, isatty(STDIN_FILENO) != 0);
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cerr << "cannot read " << argv[i] << '\n';
      return 2;
    }
    driver.Run(in, false);
  }
  return 0;
}
