// The regional number settings that number texts use. Read once at start by
// the shell and handed to the engine; nothing here asks the process locale.
#pragma once

#include <string>

namespace varnex {

struct NumLocale {
  std::string decimalSep = ".";
  std::string thousandSep = ",";
  std::string currency = "$";
  int currencyDecimals = 2;
  int posCurrencyFormat = 0;  // 0..3: S N, N S, S_N, N_S
  int negCurrencyFormat = 0;  // 0..15, the standard negative currency layouts
};

}  // namespace varnex
