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

namespace varnex {

// The standard currency layouts as patterns: S symbol, N number, _ blank, other
// characters as they stand; index = layout code.
const char* PosCurrencyLayout(int code);  // codes 0..3; others give 0
const char* NegCurrencyLayout(int code);  // codes 0..15; others give 0

// Currency layout codes from the C library's description of a locale
// (cs_precedes, sep_by_space, sign_posn of struct lconv).
int PosCurrencyCode(bool symbolFirst, bool space);
int NegCurrencyCode(bool symbolFirst, bool space, int signPosn);
// Layout codes from two formatted samples (a positive and a negative amount)
// and the symbol they use; false when a sample fits no known layout.
bool CurrencyCodesFromSamples(const std::string& positive, const std::string& negative,
                              const std::string& symbol, int& pos, int& neg);

}  // namespace varnex
