// Roots to the last bit, integrals to their goals, and summaries that keep
// every digit: tables of problems with known answers.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/quadrature.h"
#include "core/roots.h"
#include "core/statistics.h"
#include "core/units.h"

namespace varnex {
namespace {

// The 80-bit value nearest to a long decimal.
Ext Value(const char* decimal) {
  // The text is converted straight to Ext in one rounding, with no double in between. from_chars
  // stops at the first character that cannot belong to the number, so the space at the end of "0.1
  // " does no harm; text that does not parse leaves v at 0.
  Ext v = 0;
  std::from_chars(decimal, decimal + std::strlen(decimal), v);
  return v;
}

// The gap from x to the next value towards +infinity, not an average spacing: for x = 1 it is
// 2^-63, while the gap just below 1 is half of that.
Ext Ulp(Ext x) { return std::fabs(std::nextafter(x, INFINITY) - x); }

// One equation and where to look for its root. f is a plain function pointer, so the lambdas in
// the table must capture nothing. a and b are starting points and need not bracket the root. The
// root is kept as text with more digits than Ext holds, so that Value does the only rounding.
struct RootCase {
  const char* what;
  Ext (*f)(Ext);
  Ext a, b;
  const char* root;
};

// Both table-driven tests below share these rows. Some guard a particular trap: for the close
// roots, b = 1.0005 lies between 1 and 1.001, so the sign change belongs to 1 alone; the two
// branches of the branching word both give 0.5 at x = 1, so it bends there but does not jump.
const RootCase kRoots[] = {
    {"x^2 - 2", [](Ext x) { return x * x - 2; }, 1, 2, "1.41421356237309504880168872420969807857"},
    {"exp(x) - 2", [](Ext x) { return std::exp(x) - 2; }, 0, 1,
     "0.693147180559945309417232121458176568076"},
    {"x ln x - 1", [](Ext x) { return x * std::log(x) - 1; }, 1, 2,
     "1.763222834351896710225201776951707080436"},
    {"tan x - x near 4.49", [](Ext x) { return std::tan(x) - x; }, 4.4L, 4.6L,
     "4.493409457909064175307880927280322082216"},
    {"cos x - x", [](Ext x) { return std::cos(x) - x; }, 0, 1,
     "0.7390851332151606416553120876738734040134"},
    {"x^3 - 2x - 5", [](Ext x) { return x * x * x - 2 * x - 5; }, 2, 3,
     "2.094551481542326591482386540579302963857"},
    {"x^5 - x - 1", [](Ext x) { return std::pow(x, 5) - x - 1; }, 1, 2,
     "1.167303978261418684256045899854842180721"},
    {"exp(-x) - x", [](Ext x) { return std::exp(-x) - x; }, 0, 1,
     "0.5671432904097838729999686622103555497538"},
    {"Kepler E - sin(E)/2 - 1", [](Ext x) { return x - std::sin(x) / 2 - 1; }, 0, 2,
     "1.498701133517848314057985497256239901591"},
    {"atan x - 1", [](Ext x) { return std::atan(x) - 1; }, 0, 3,
     "1.557407724654902230506974807458360173087"},
    {"cosh x - 2", [](Ext x) { return std::cosh(x) - 2; }, 0, 2,
     "1.316957896924816708625046347307968444027"},
    {"x^2 - 612", [](Ext x) { return x * x - 612; }, 10, 30,
     "24.73863375370596329892845913584446215088"},
    {"sin x near pi", [](Ext x) { return std::sin(x); }, 3, 4,
     "3.14159265358979323846264338327950288420"},
    {"ln x", [](Ext x) { return std::log(x); }, 0.5L, 2, "1"},
    {"1/x - 3", [](Ext x) { return 1 / x - 3; }, 0.1L, 1,
     "0.333333333333333333333333333333333333333"},
    {"close roots (x - 1)(x - 1.001)", [](Ext x) { return (x - 1) * (x - 1.001L); }, 0.9L, 1.0005L,
     "1"},
    {"a word with a branch", [](Ext x) { return x < 1 ? x - 0.5L : 2 * x - 1.5L; }, 0, 3, "0.5"},
    {"a small root x^2 - 1E-20", [](Ext x) { return x * x - 1E-20L; }, 0, 1, "1E-10"},
    {"a large root x - 1E300", [](Ext x) { return x / 1E300L - 1; }, 1, 1E301L, "1E300"},
    {"x^7 - 1E-7", [](Ext x) { return std::pow(x, 7) - 1E-7L; }, 0, 1, "0.1 "},  // 10^-1 exactly
    {"guesses without a sign change: x^2 - 2 from 2, 3", [](Ext x) { return x * x - 2; }, 2, 3,
     "1.41421356237309504880168872420969807857"},
    {"guesses without a sign change: exp(x) - 2 from 3, 4", [](Ext x) { return std::exp(x) - 2; },
     3, 4, "0.693147180559945309417232121458176568076"},
};

TEST(FindRoot, EveryRootToItsLastBitWithinAHundredEvaluations) {
  for (const RootCase& c : kRoots) {
    // Counted here independently, so that the number FindRoot reports can be checked against the
    // calls it really made.
    int calls = 0;
    const RootResult r = FindRoot(
        [&](Ext x) -> std::optional<Ext> {
          ++calls;
          return c.f(x);
        },
        c.a, c.b);
    const Ext root = Value(c.root);
    EXPECT_EQ(r.status, RootResult::Root) << c.what;
    EXPECT_LE(std::fabs(r.x - root), Ulp(root)) << c.what << ": " << static_cast<double>(r.x);
    EXPECT_EQ(r.evaluations, calls) << c.what;
    EXPECT_LE(r.evaluations, 100) << c.what;
    // Exact equality is meant: fx has to be the function's value at the x returned, not at a
    // neighbouring step of the search.
    EXPECT_EQ(r.fx, c.f(r.x)) << c.what;
  }
}

// Brent's zero() as the textbook gives it (tolerance 2 eps |b|), to compare
// evaluation counts: it stops a few units in the last place short.
int TextbookBrentEvaluations(Ext (*f)(Ext), Ext a, Ext b) {
  // b is the best estimate, a the one before it, and c the far side of the bracket; d is the
  // latest step and e the one before that. f(a) and f(b) must differ in sign, which the caller
  // checks. n starts at 2 for the two end points.
  Ext fa = f(a), fb = f(b), c = a, fc = fa, d = b - a, e = d;
  int n = 2;
  for (;;) {
    // The new b landed on c's side, so c no longer brackets the root. The previous point a has the
    // other sign and takes its place, and the step history starts afresh.
    if ((fb > 0) == (fc > 0)) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    // Keeps the smaller residual in b. Afterwards a equals c, so the next interpolation has only
    // two distinct points and is linear.
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    // m is half the signed distance from b to c. Near 1.414 the tolerance is about 3.1E-19, nearly
    // three units in the last place, which is why this method can stop short of the last bit.
    const Ext tol = 2 * LDBL_EPSILON * std::fabs(b), m = (c - b) / 2;
    if (std::fabs(m) <= tol || fb == 0) return n;
    // Interpolation is tried only if the step before last was not negligible and the last one
    // reduced |f|; otherwise the interval is halved.
    if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
      Ext p, q;
      const Ext s = fb / fa;
      // With two distinct points this is the secant step, with three an inverse quadratic one. For
      // x^2 - 2 on 1..2 the first round has b = 1, a = c = 2, s = -0.5 and m = 0.5, so p = -0.5
      // and q = 1.5.
      if (a == c) {
        p = 2 * m * s;
        q = 1 - s;
      } else {
        const Ext qa = fa / fc, r = fb / fc;
        p = s * (2 * m * qa * (qa - r) - (b - a) * (r - 1));
        q = (qa - 1) * (r - 1) * (s - 1);
      }
      // The wanted step is -p/q. Its sign moves into q so that p is not negative and the test
      // below needs no division. In the example p becomes 0.5, d is 1/3 and the next b is 4/3.
      if (p > 0) q = -q;
      p = std::fabs(p);
      // The step must stay within three quarters of the way to c and be under half the step before
      // last. One pointing away from c makes 3 m q negative and is rejected too.
      if (2 * p < std::fmin(3 * m * q - std::fabs(tol * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = e = m;
      }
    } else {
      d = e = m;
    }
    a = b;
    fa = fb;
    // Moves by at least tol towards c, since a smaller step might not change b at all and the
    // bracket would never close.
    b += std::fabs(d) > tol ? d : std::copysign(tol, m);
    fb = f(b);
    ++n;
  }
}

TEST(FindRoot, EvaluationsBesideTheTextbookMethod) {
  std::printf("%-48s %9s %9s\n", "root", "ours", "textbook");
  for (const RootCase& c : kRoots) {
    if ((c.f(c.a) > 0) == (c.f(c.b) > 0)) continue;  // the textbook needs a bracket
    const RootResult r = FindRoot([&](Ext x) -> std::optional<Ext> { return c.f(x); }, c.a, c.b);
    const int textbook = TextbookBrentEvaluations(c.f, c.a, c.b);
    std::printf("%-48s %9d %9d\n", c.what, r.evaluations, textbook);
    // To the last bit costs at most a few evaluations more.
    EXPECT_LE(r.evaluations, textbook + 6) << c.what;
  }
}

TEST(FindRoot, NoSignChangeEndsAtAnExtremumOrGivesUp) {
  // A double root: f never changes sign, the steps settle near sqrt 2.
  const RootResult touch =
      FindRoot([](Ext x) -> std::optional<Ext> { return (x * x - 2) * (x * x - 2); }, 1, 2);
  EXPECT_EQ(touch.status, RootResult::Extremum);
  // The position is asked for only loosely: at a distance h from the double root f is about 8 h^2,
  // so 1E-5 away it is still only 8E-10.
  EXPECT_NEAR(static_cast<double>(touch.x), 1.41421356, 1E-5);
  // exp(-x) is positive and falls without end, so there is neither a root nor an extremum. Which
  // other status comes back is left open, but the evaluation limit must hold.
  const RootResult none = FindRoot([](Ext x) -> std::optional<Ext> { return std::exp(-x); }, 1, 2);
  EXPECT_NE(none.status, RootResult::Root);
  EXPECT_LE(none.evaluations, kRootEvaluationsMax);
  // An evaluation that fails ends the search at once.
  int calls = 0;
  const RootResult failed = FindRoot(
      [&](Ext x) -> std::optional<Ext> {
        if (++calls == 3) return std::nullopt;
        return x - 0.3L;
      },
      0, 1);
  EXPECT_EQ(failed.status, RootResult::Failed);
  // The call that failed counts as an evaluation.
  EXPECT_EQ(failed.evaluations, 3);
}

// An integrand without captures, its limits, and the known value as text for Value. The limits may
// be reversed, which changes the sign of the result.
struct IntegralCase {
  const char* what;
  Ext (*f)(Ext);
  Ext a, b;
  const char* value;
  Ext tolerance;  // relative
};

// The looser goal is for integrands with a kink or with a singular value or slope at a limit.
constexpr Ext kSmooth = 1E-15L, kSingular = 1E-12L;

// Built on first use: the unit constants are set when the program starts.
std::vector<IntegralCase> Integrals() {
  return {
      {"x^2 on 0..1", [](Ext x) { return x * x; }, 0, 1, "0.333333333333333333333333333333333333",
       kSmooth},
      {"sin on 0..pi", [](Ext x) { return std::sin(x); }, 0, kPi, "2", kSmooth},
      {"1/(1+x^2) on 0..1", [](Ext x) { return 1 / (1 + x * x); }, 0, 1,
       "0.785398163397448309615660845819875721049", kSmooth},
      {"exp on 0..1", [](Ext x) { return std::exp(x); }, 0, 1,
       "1.71828182845904523536028747135266249776", kSmooth},
      {"cos on 0..pi/2", [](Ext x) { return std::cos(x); }, 0, HalfPi, "1", kSmooth},
      {"1/x on 1..2", [](Ext x) { return 1 / x; }, 1, 2,
       "0.693147180559945309417232121458176568076", kSmooth},
      {"x^5 on 0..1", [](Ext x) { return std::pow(x, 5); }, 0, 1,
       "0.166666666666666666666666666666666666667", kSmooth},
      {"exp(-x^2) on 0..1", [](Ext x) { return std::exp(-x * x); }, 0, 1,
       "0.7468241328124270253994674361318530053545", kSmooth},
      {"sin^2 on 0..2pi", [](Ext x) { return std::sin(x) * std::sin(x); }, 0, 2 * kPi,
       "3.14159265358979323846264338327950288420", kSmooth},
      {"exp(-x) on 0..10", [](Ext x) { return std::exp(-x); }, 0, 10,
       "0.999954600070237515148564238302131615199", kSmooth},
      {"4/(1+x^2) on 0..1", [](Ext x) { return 4 / (1 + x * x); }, 0, 1,
       "3.14159265358979323846264338327950288420", kSmooth},
      {"a narrow peak 1/(1E-4+x^2) on -1..1", [](Ext x) { return 1 / (1E-4L + x * x); }, -1, 1,
       "312.1593320216462762049963150860943787074", kSmooth},
      {"a kink |x| on -1..2", [](Ext x) { return std::fabs(x); }, -1, 2, "2.5", kSingular},
      {"x on 2..1 (limits reversed)", [](Ext x) { return x; }, 2, 1, "-1.5", kSmooth},
      {"1/sqrt(x) on 0..1", [](Ext x) { return 1 / std::sqrt(x); }, 0, 1, "2", kSingular},
      {"ln x on 0..1", [](Ext x) { return std::log(x); }, 0, 1, "-1", kSingular},
      {"sqrt(1-x^2) on -1..1", [](Ext x) { return std::sqrt(1 - x * x); }, -1, 1,
       "1.57079632679489661923132169163975144210", kSingular},
      {"1/sqrt(x) on 0..4", [](Ext x) { return 1 / std::sqrt(x); }, 0, 4, "4", kSingular},
      {"ln(x)^2 on 0..1", [](Ext x) { return std::log(x) * std::log(x); }, 0, 1, "2", kSingular},
      {"x ln x on 0..1", [](Ext x) { return x * std::log(x); }, 0, 1, "-0.25", kSingular},
      {"sqrt(x) on 0..1", [](Ext x) { return std::sqrt(x); }, 0, 1,
       "0.666666666666666666666666666666666666667", kSingular},
      {"x^-0.9 on 0..1", [](Ext x) { return std::pow(x, -0.9L); }, 0, 1, "10", kSingular},
  };
}

TEST(Integrate, KnownIntegralsToTheirGoals) {
  for (const IntegralCase& c : Integrals()) {
    const IntegralResult r =
        Integrate([&](Ext x) -> std::optional<Ext> { return c.f(x); }, c.a, c.b);
    const Ext want = Value(c.value);
    EXPECT_EQ(r.status, IntegralResult::Converged) << c.what;
    // The error is measured against |want|, as some results are negative. A row whose value is 0
    // would demand an exact result.
    EXPECT_LE(std::fabs(r.value - want), c.tolerance * std::fabs(want))
        << c.what << ": " << static_cast<double>(r.value) << " after " << r.evaluations;
    EXPECT_LE(r.evaluations, kIntegralEvaluationsMax) << c.what;
  }
}

TEST(Integrate, ABudgetOrAFailureEnds) {
  // 1/x on 0..1 has no integral: the budget ends with a rough value.
  const IntegralResult none =
      Integrate([](Ext x) -> std::optional<Ext> { return 1 / x; }, 0, 1, 2000);
  EXPECT_EQ(none.status, IntegralResult::Rough);
  EXPECT_LE(none.evaluations, 2000);
  const IntegralResult failed = Integrate(
      [](Ext x) -> std::optional<Ext> {
        // Only the right half fails; the sound left half must not be passed off as a result.
        if (x > 0.5L) return std::nullopt;
        return x;
      },
      0, 1);
  EXPECT_EQ(failed.status, IntegralResult::Failed);
  // Equal limits give exactly 0, whatever the integrand.
  EXPECT_EQ(Integrate([](Ext) -> std::optional<Ext> { return 1; }, 3, 3).value, 0);
}

TEST(Statistics, SummariesKeepEveryDigit) {
  const std::vector<Ext> readings = {1E9L + 1, 1E9L + 2, 1E9L + 3};
  EXPECT_EQ(*Mean(readings), 1E9L + 2);
  // The divisor is n - 1: the deviations -1, 0, 1 give (1 + 0 + 1) / 2 = 1.
  EXPECT_EQ(*SampleDeviation(readings), 1);
  EXPECT_EQ(Sum(readings), 3E9L + 6);
  EXPECT_EQ(*Median(readings), 1E9L + 2);
  // A sum whose terms cancel keeps the small one.
  const std::vector<Ext> cancel = {1E20L, 1, -1E20L};
  // Neighbouring Ext values near 1E20 are 8 apart, so plain addition from left to right would lose
  // the 1 and return 0.
  EXPECT_EQ(Sum(cancel), 1);
  // Unsorted input with an even count: the middle values in order are 2 and 3, and their mean is
  // 2.5.
  EXPECT_EQ(*Median(std::vector<Ext>{4, 1, 3, 2}), 2.5L);
  EXPECT_EQ(*Median(std::vector<Ext>{1E4930L, 1E4931L}), 5.5E4930L);
  EXPECT_FALSE(Mean(std::vector<Ext>{}));
  // One reading has no sample deviation, as n - 1 would be 0.
  EXPECT_FALSE(SampleDeviation(std::vector<Ext>{5}));
  EXPECT_FALSE(Median(std::vector<Ext>{}));
}

TEST(Statistics, AStraightLineThroughPoints) {
  const std::vector<Ext> x = {0, 1, 2, 3}, y = {1, 3, 5, 7};
  const std::optional<LineFit> f = FitLine(x, y);
  ASSERT_TRUE(f);
  // a is the intercept and b the slope: the points lie on y = 1 + 2x.
  EXPECT_EQ(f->a, 1);
  EXPECT_EQ(f->b, 2);
  EXPECT_EQ(f->r, 1);
  const std::optional<LineFit> flat = FitLine(x, std::vector<Ext>{2, 2, 2, 2});
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->b, 0);
  // With all y equal the correlation would be 0/0; it is reported as 0 and the fit still succeeds.
  EXPECT_EQ(flat->r, 0);
  EXPECT_FALSE(FitLine(std::vector<Ext>{1}, std::vector<Ext>{1}));
  // Two points with the same x make a vertical line, which has no slope, so there is no fit.
  EXPECT_FALSE(FitLine(std::vector<Ext>{2, 2}, std::vector<Ext>{1, 3}));
}

}  // namespace
}  // namespace varnex
