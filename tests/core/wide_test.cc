// The 226-bit working format: the one rounding to the extended format, and
// sums that keep what the extended format cannot.
#include "core/wide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace varnex {
namespace {

TEST(WideTest, RoundsOnceToNearestWithTiesBrokenByTheLowPart) {
  const Ext one = 1, ulp = std::ldexp(1.0L, -63);  // the gap above 1
  const Wide half = WideOf(static_cast<Quad>(ulp / 2));
  struct Case {
    const char* name;
    Wide value;
    Ext expected;
  };
  const Wide tie = WideOf(one) + half;  // 1 + ulp/2: a tie, to even
  const Wide tiny = WideOf(static_cast<Quad>(std::ldexp(1.0L, -200)));
  const Case cases[] = {
      {"a tie goes to even", tie, one},
      {"a hair above the tie goes up", tie + tiny, one + ulp},
      {"a hair below the tie stays", tie - tiny, one},
      {"1 + ulp + ulp/2 is a tie to even above", WideOf(one + ulp) + half, one + 2 * ulp},
      {"beyond the largest value", WideOf(std::numeric_limits<Ext>::max()) * WideOf(Ext{2}),
       HUGE_VALL},
      {"the smallest subnormal, doubled and halved",
       Scaled(WideOf(std::numeric_limits<Ext>::denorm_min()), 1) * WideOf(Ext{0.5L}),
       std::numeric_limits<Ext>::denorm_min()},
      // 1.5 units of the smallest subnormal: a tie between 1 and 2 units, to even.
      {"a subnormal tie", WideOf(std::numeric_limits<Ext>::denorm_min()) * WideOf(Ext{1.5L}),
       2 * std::numeric_limits<Ext>::denorm_min()},
      {"far below the subnormals", Scaled(WideOf(one), -20000), 0},
      {"far above the range, scaled back", Scaled(Scaled(WideOf(Ext{3}), 30000), -30000), 3},
  };
  for (const Case& c : cases) EXPECT_EQ(ToExt(c.value), c.expected) << c.name;
}

TEST(WideTest, ExactWhereTheExtendedFormatIsNot) {
  // (1 + 2^-63)^2 - 1 = 2^-62 + 2^-126: both bits kept.
  const Wide x = WideOf(1 + std::ldexp(1.0L, -63));
  EXPECT_EQ(ToExt(x * x - WideOf(Ext{1})), std::ldexp(1.0L, -62) + std::ldexp(1.0L, -126));
  // 1/3 to 226 bits times 3 is 1 to the last extended bit.
  EXPECT_EQ(ToExt(WideOf(Ext{1}) / WideOf(Ext{3}) * WideOf(Ext{3})), 1);
  EXPECT_EQ(ToExt(Sqrt(WideOf(Ext{2})) * Sqrt(WideOf(Ext{2}))), 2);
  // A small value beside a huge one survives the huge one's removal.
  const Wide huge = WideOf(Ext{1E300L});
  EXPECT_EQ(ToExt((huge + WideOf(Ext{1E-300L})) - huge), 1E-300L);
}

// A part far below another is kept at its own size, so that it is what is
// left, to the last bit, where the larger parts cancel exactly.
TEST(WideTest, APartFarBelowTheOthersIsTheExactRemainder) {
  const Wide one = WideOf(Ext{1}), far = Scaled(WideOf(Ext{3}), -31600);
  const Wide x = one + Scaled(one, -20000);              // 1 + 2^-20000
  const Wide p = WideOf(Ext{1.1L}) * WideOf(Ext{1.3L});  // two parts, both needed
  const Wide close = WideOf(1 + ldexpq(1, -112)) + WideOf(ldexpq(1, -114));
  struct Case {
    const char* name;
    Wide value;
    long scale;  // the value times 2^scale is shown
    Ext expected;
  };
  const Case cases[] = {
      {"(25 + 3 2^-31600) - 25", (WideOf(Ext{25}) + far) - WideOf(Ext{25}), 31600, 3},
      {"4 (25 + 3 2^-31600) - 100", WideOf(Ext{4}) * (WideOf(Ext{25}) + far) - WideOf(Ext{100}),
       31600, 12},
      {"(1 + 2^-20000) - 1", x - one, 20000, 1},
      {"3 (1 + 2^-20000) - 3", WideOf(Ext{3}) * x - WideOf(Ext{3}), 20000, 3},
      {"p + 3 2^-31600 - p, p of two parts", Sum({p, far, -p}), 31600, 3},
      // The leading 1s cancel: what is left is one value again, not its two halves.
      {"(1 + 2^-112 + 2^-114) - 1", close - one, 112, 1.25L},
      {"a sum of eight that cancels to its smallest",
       Sum({p, WideOf(Ext{7}), -far, -p, p * p, -WideOf(Ext{7}), -(p * p), Scaled(far, 1)}), 31600,
       3},
  };
  for (const Case& c : cases) EXPECT_EQ(ToExt(Scaled(c.value, c.scale)), c.expected) << c.name;

  // The side of a bound: 180 and the smallest subnormal, beyond it and within it.
  const Wide half = WideOf(Ext{180}), tiny = WideOf(std::numeric_limits<Ext>::denorm_min());
  EXPECT_GT(Sign((half + tiny) - half), 0);
  EXPECT_LT(Sign((half - tiny) - half), 0);
  EXPECT_EQ(ToExt((half + tiny) - WideOf(Ext{360})), -180);
  EXPECT_EQ(ToExt((half + tiny) - half), std::numeric_limits<Ext>::denorm_min());
}

}  // namespace
}  // namespace varnex
