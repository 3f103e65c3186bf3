/*
 * Translates between currency layout codes and short patterns such as "S_N", with the two tables
 * as the shared key. Codes come either from locale flags or from formatted sample amounts, which
 * are reduced to a pattern and looked up; the layout functions turn a code back into its pattern.
 */
#include "core/numlocale.h"

#include <array>

namespace varnex {

namespace {

// S = symbol, N = number, _ = blank; index = layout code.
constexpr std::array<const char*, 4> kPosLayouts = {"SN", "NS", "S_N", "N_S"};
// The numbers returned by NegCurrencyCode are indices into this table, so reordering entries means
// changing both.
constexpr std::array<const char*, 16> kNegLayouts = {
    "(SN)", "-SN",  "S-N",  "SN-",  "(NS)", "-NS",  "N-S",   "NS-",
    "-N_S", "-S_N", "N_S-", "S_N-", "S_-N", "N-_S", "(S_N)", "(N_S)"};

bool IsNumberByte(char ch) { return (ch >= '0' && ch <= '9') || ch == '.' || ch == ','; }

// Reduces a formatted amount to its layout pattern.
std::string Pattern(const std::string& sample, const std::string& symbol) {
  std::string p;
  for (std::size_t i = 0; i < sample.size();) {
    // The symbol is tested first, so one containing a dot, like "Fr.", is not partly taken as
    // number. With symbol "kr", "-1 234,50 kr" becomes "-N_S", code 8.
    if (!symbol.empty() && sample.compare(i, symbol.size(), symbol) == 0) {
      p += 'S';
      i += symbol.size();
    } else if (IsNumberByte(sample[i])) {
      if (p.empty() || p.back() != 'N') p += 'N';
      ++i;
    } else if (sample[i] == ' ' || sample.compare(i, 2, "\xC2\xA0") == 0 ||
               sample.compare(i, 3, "\xE2\x80\xAF") == 0) {
      // blank, no-break space, narrow no-break space; a grouping blank inside
      // the number stays part of it
      const std::size_t len = sample[i] == ' ' ? 1 : (sample[i] == '\xC2' ? 2 : 3);
      // In "1 234 kr" the first blank precedes a digit and vanishes; the second precedes the
      // symbol and becomes '_'.
      const bool inside =
          !p.empty() && p.back() == 'N' && i + len < sample.size() && IsNumberByte(sample[i + len]);
      if (!inside) p += '_';
      i += len;
    } else if (sample.compare(i, 3, "\xE2\x88\x92") == 0) {  // minus sign
      p += '-';
      i += 3;
    } else {
      p += sample[i];
      ++i;
    }
  }
  return p;
}

template <std::size_t N>
int Lookup(const std::array<const char*, N>& table, const std::string& pattern) {
  for (std::size_t k = 0; k < N; ++k)
    if (pattern == table[k]) return static_cast<int>(k);
  return -1;
}

}  // namespace

const char* PosCurrencyLayout(int code) { return kPosLayouts[code >= 0 && code < 4 ? code : 0]; }

const char* NegCurrencyLayout(int code) { return kNegLayouts[code >= 0 && code < 16 ? code : 0]; }

int PosCurrencyCode(bool symbolFirst, bool space) {
  return symbolFirst ? (space ? 2 : 0) : (space ? 3 : 1);
}

int NegCurrencyCode(bool symbolFirst, bool space, int signPosn) {
  if (symbolFirst) {
    switch (signPosn) {
      case 0:
        return space ? 14 : 0;
      case 2:
        return space ? 11 : 3;
      case 4:
        return space ? 12 : 2;
      default:
        return space ? 9 : 1;  // 1, 3: sign in front of the symbol
    }
  }
  // With the symbol last, a sign after the symbol (4) is also after everything (2), so both share
  // a layout.
  switch (signPosn) {
    case 0:
      return space ? 15 : 4;
    case 3:
      return space ? 13 : 6;
    case 2:
    case 4:
      return space ? 10 : 7;
    default:
      return space ? 8 : 5;
  }
}

bool CurrencyCodesFromSamples(const std::string& positive, const std::string& negative,
                              const std::string& symbol, int& pos, int& neg) {
  const int p = Lookup(kPosLayouts, Pattern(positive, symbol));
  const int n = Lookup(kNegLayouts, Pattern(negative, symbol));
  // Both lookups must succeed before either output is written, so a failure leaves pos and neg
  // unchanged.
  if (p < 0 || n < 0) return false;
  pos = p;
  neg = n;
  return true;
}

}  // namespace varnex
