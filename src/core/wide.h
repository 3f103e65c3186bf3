// A number of 226 significant bits and an unbounded exponent: the working
// format in which the complex and polar results are computed before they are
// rounded once to the extended format. Sums are exact before the one rounding
// of their result, products wrong by a few units of its 226th bit.
#pragma once

#include <initializer_list>

#include "core/cell.h"
#include "core/quad.h"

namespace varnex {

// hi * 2^exp + lo * 2^loExp, each of hi and lo 0 or of magnitude in
// [0.5, 1), and lo * 2^loExp less than one unit of hi's last place (or hi =
// lo = 0). Each part has an exponent of its own: a part far below the other
// is kept at its true size, so that it is the exact remainder where the
// larger ones cancel.
struct Wide {
  Quad hi = 0;
  Quad lo = 0;
  long exp = 0;
  long loExp = 0;
};

Wide WideOf(Ext x);
Wide WideOf(Quad x);
// The leading and the trailing part alone.
Wide Leading(const Wide& a);
Wide Trailing(const Wide& a);

// The sum of the values, rounded once: exact before that rounding for up to
// kMostSummed values, so that the result is right to its 226th bit however
// they cancel.
constexpr int kMostSummed = 8;
Wide Sum(std::initializer_list<Wide> values);
Wide operator+(const Wide& a, const Wide& b);
Wide operator-(const Wide& a);
Wide operator-(const Wide& a, const Wide& b);
Wide operator*(const Wide& a, const Wide& b);
Wide operator/(const Wide& a, const Wide& b);
Wide Sqrt(const Wide& a);
// a * 2^k, exactly.
Wide Scaled(const Wide& a, long k);

inline bool IsZero(const Wide& a) { return a.hi == 0; }
inline int Sign(const Wide& a) { return a.hi > 0 ? 1 : a.hi < 0 ? -1 : 0; }

// Rounded once to the extended format, to nearest with ties to even;
// subnormal results are rounded at their own precision and a value beyond
// the range becomes an infinity.
Ext ToExt(const Wide& a);
// The value as a 113-bit number (for the arguments of the 113-bit functions);
// only for values within the extended range.
Quad ToQuad(const Wide& a);

// The constants pi, pi/180, 180/pi and ln 2 to 226 bits.
const Wide& WidePi();
const Wide& WideDegree();
const Wide& WideRadianDegrees();
const Wide& WideLn2();

}  // namespace varnex
