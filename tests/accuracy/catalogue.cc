/*
 * Builds the list of calculator functions to be checked and measures each against MPFR. The
 * Catalogue constructor joins, for each function, a closure that asks the calculator, one that
 * computes the truth, a generator of random arguments and fixed edge cases. Key commands run on
 * the one Engine that the catalogue owns, while entry-line functions are evaluated as text without
 * it. Run then feeds the arguments to the truth first, skips those where it is undefined, and
 * compares the rest with what the calculator gave or refused.
 */
#include "accuracy/catalogue.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/app.h"
#include "core/units.h"
#include "eval/evaluator.h"
#include "support/fake_host.h"

namespace varnex::accuracy {

namespace {

constexpr Ext kMax = std::numeric_limits<Ext>::max();
constexpr Ext kTiny = std::numeric_limits<Ext>::denorm_min();
// Put into the error line before a command runs, to tell a line the command left alone from one it
// wrote.
const char* const kUntouched = "#";

// ---- arguments ----

// A random value with a uniform 64-bit significand in [2^e, 2^(e+1)), with e
// uniform in [log2 lo, log2 hi], clamped to [lo, hi]: log-uniform magnitudes.
Ext LogUniform(Rng& r, Ext lo, Ext hi) {
  // Both bounds must be above zero, as their binary exponents are taken. A bound between two
  // powers of two is kept by the clamp: with lo = 3 the exponent is 1, the draw starts at 2, and
  // values below 3 become 3.
  const int elo = std::ilogb(lo);
  const int ehi = std::ilogb(hi);
  const int e = std::uniform_int_distribution<int>(elo, ehi)(r);
  // Setting the top bit puts the 64-bit integer in [2^63, 2^64), so m lies in [1, 2) with all the
  // lower bits random. For subnormal exponents the ldexp below rounds away the bits that no longer
  // fit.
  const Ext m = std::ldexp(static_cast<Ext>(r() | (uint64_t{1} << 63)), -63);
  Ext v = std::ldexp(m, e);
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return v;
}
Ext Sign(Rng& r) { return (r() & 1) ? -1.0L : 1.0L; }
Ext Uniform(Rng& r, Ext lo, Ext hi) {
  // The 64 random bits, scaled by 2^-64, make a fraction from 0 up to, but not including, 1.
  return lo + (hi - lo) * std::ldexp(static_cast<Ext>(r()), -64);
}

using Gen = std::function<Ext(Rng&)>;

Gen Mag(Ext lo, Ext hi, bool bothSigns = true) {
  return [=](Rng& r) { return (bothSigns ? Sign(r) : 1) * LogUniform(r, lo, hi); };
}
// center +- delta, delta log-uniform in [minDelta, maxDelta]; signs as asked.
Gen Near(Ext center, Ext minDelta, Ext maxDelta, int side = 0) {
  // A side of 0 draws the sign anew for each value; 1 stays above the center and -1 below it,
  // which keeps arguments inside or outside a function's domain.
  return [=](Rng& r) {
    const Ext s = side == 0 ? Sign(r) : side;
    return center + s * LogUniform(r, minDelta, maxDelta);
  };
}
Gen Flat(Ext lo, Ext hi) {
  return [=](Rng& r) { return Uniform(r, lo, hi); };
}
// Whole multiples of 90 degrees, exactly or a little beside them.
Gen NearDegreeMultiples() {
  return [](Rng& r) {
    const Ext k = std::nearbyint(LogUniform(r, 1, 1E15L)) * Sign(r);
    // Exact: 90 times at most 1E15 is 9E16, well within 64 bits.
    const Ext c = 90 * k;
    if (r() % 4 == 0) return c;
    // The smallest offset grows with c so that it is not lost in the sum: near 9E16 the values lie
    // 2^-7 = 0.0078 apart, and the offset is at least 0.009. The largest, 45, reaches halfway to
    // the next multiple.
    return c + Sign(r) * LogUniform(r, std::max(1E-18L, std::fabs(c) * 1E-19L), 45);
  };
}
// The extended values nearest to k pi/2, and values a little beside them.
Gen NearHalfPiMultiples() {
  return [](Rng& r) {
    const Ext k = std::nearbyint(LogUniform(r, 1, 1E12L)) * Sign(r);
    Ext c = NearestMultipleOfHalfPi(k);
    if (r() % 2 == 0) {
      // Goes 0 to 63 representable values towards zero, so the nearest value itself is also drawn
      // at times.
      for (int n = static_cast<int>(r() % 64); n > 0; --n) c = std::nextafter(c, 0.0L);
      return c;
    }
    return c + Sign(r) * LogUniform(r, std::fabs(c) * 1E-19L, 1);
  };
}

// Picks one generator for each argument, with equal chances, so one that is listed twice is drawn
// twice as often. It fills only x; y stays 0 as for any one-argument function.
std::function<Args(Rng&)> Mix(std::vector<Gen> gens) {
  return [gens](Rng& r) {
    const Gen& g = gens[r() % gens.size()];
    return Args{g(r), 0};
  };
}

std::vector<Args> Xs(std::initializer_list<Ext> xs) {
  std::vector<Args> v;
  for (Ext x : xs) v.push_back({x, 0});
  return v;
}

// ---- truths ----

using Unary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// The angle x in radians: degrees are first reduced modulo 360 exactly.
void Radians(mpfr_ptr t, Ext x, bool degrees) {
  mpfr_set_ld(t, x, MPFR_RNDN);
  if (!degrees) return;
  Real full(360);
  // The reduction must come before the product with pi. The error of the rounded pi would
  // otherwise grow with x and swamp the angle for an argument such as 1E4000; after it, the angle
  // stays below 360 in size and keeps the sign of x.
  mpfr_fmod(t, t, full, MPFR_RNDN);
  Real pi;
  mpfr_const_pi(pi, MPFR_RNDN);
  mpfr_mul(t, t, pi, MPFR_RNDN);
  mpfr_div_ui(t, t, 180, MPFR_RNDN);
}
// A result in radians given in degrees or left in radians.
void InUnit(mpfr_ptr v, bool degrees) {
  if (!degrees) return;
  Real pi;
  mpfr_const_pi(pi, MPFR_RNDN);
  mpfr_mul_ui(v, v, 180, MPFR_RNDN);
  mpfr_div(v, v, pi, MPFR_RNDN);
}

// At whole multiples of 90 degrees the values are exact: the quadrant k.
int DegreeQuadrant(Ext x) {
  if (!std::isfinite(x) || std::fmod(x, 90.0L) != 0) return -1;
  const Ext k = std::fmod(x, 360.0L) / 90;
  // fmod keeps the sign, so the remainder is moved into 0..3: -270 gives k = -3, then (-3 + 4) % 4
  // = 1, the same quadrant as 90.
  return (static_cast<int>(k) % 4 + 4) % 4;
}

std::function<bool(const Args&, mpfr_ptr)> Trig(Unary f, bool degrees) {
  return [=](const Args& a, mpfr_ptr out) {
    const int k = degrees ? DegreeQuadrant(a.x) : -1;
    if (k >= 0) {
      static const int kSin[] = {0, 1, 0, -1};
      // The cosine is the sine one quadrant further: for 180 degrees k is 2 and kSin[3] gives -1.
      // Whatever is not mpfr_sin is taken for the cosine, so f must be one of these two.
      mpfr_set_si(out, f == mpfr_sin ? kSin[k] : kSin[(k + 1) % 4], MPFR_RNDN);
      return true;
    }
    Real t;
    Radians(t, a.x, degrees);
    f(out, t, MPFR_RNDN);
    return !mpfr_inf_p(out) && !mpfr_nan_p(out);
  };
}
// False at the odd multiples makes Run skip them, so neither a value nor a refusal is judged
// there. At the even ones the truth is exactly 0, not the small remainder that a rounded pi would
// leave.
bool TanTruth(const Args& a, mpfr_ptr out, bool degrees) {
  const int k = degrees ? DegreeQuadrant(a.x) : -1;
  if (k >= 0) {
    mpfr_set_ui(out, 0, MPFR_RNDN);
    return k % 2 == 0;  // the odd multiples have no tangent
  }
  Real t;
  Radians(t, a.x, degrees);
  Real c;
  mpfr_cos(c, t, MPFR_RNDN);
  if (mpfr_zero_p(c)) return false;  // exact odd multiples of 90 degrees
  mpfr_tan(out, t, MPFR_RNDN);
  return true;
}
std::function<bool(const Args&, mpfr_ptr)> Inverse(Unary f, bool degrees) {
  return [=](const Args& a, mpfr_ptr out) {
    Real x(a.x);
    f(out, x, MPFR_RNDN);
    InUnit(out, degrees);
    return !mpfr_nan_p(out);
  };
}
// Only NaN counts as undefined. An infinity, as from atanh at 1, is handed on as a truth, unlike
// in Trig.
std::function<bool(const Args&, mpfr_ptr)> Plain(Unary f) {
  return [=](const Args& a, mpfr_ptr out) {
    Real x(a.x);
    f(out, x, MPFR_RNDN);
    return !mpfr_nan_p(out);
  };
}
int Coth(mpfr_ptr out, mpfr_srcptr x, mpfr_rnd_t r) { return mpfr_coth(out, x, r); }
// Uses acoth x = atanh(1/x): 20000 becomes atanh(0.00005). For |x| below 1 the reciprocal is
// beyond 1 and atanh gives NaN, which Plain reports as undefined.
int Acoth(mpfr_ptr out, mpfr_srcptr x, mpfr_rnd_t r) {
  Real y;
  mpfr_ui_div(y, 1, x, MPFR_RNDN);
  return mpfr_atanh(out, y, r);
}
int Square(mpfr_ptr out, mpfr_srcptr x, mpfr_rnd_t r) { return mpfr_sqr(out, x, r); }
int Frac(mpfr_ptr out, mpfr_srcptr x, mpfr_rnd_t r) { return mpfr_frac(out, x, r); }
int Abs(mpfr_ptr out, mpfr_srcptr x, mpfr_rnd_t r) { return mpfr_abs(out, x, r); }
int ToRad(mpfr_ptr out, mpfr_srcptr x, mpfr_rnd_t r) {
  Real pi;
  mpfr_const_pi(pi, MPFR_RNDN);
  mpfr_mul(out, x, pi, r);
  return mpfr_div_ui(out, out, 180, r);
}
int ToDeg(mpfr_ptr out, mpfr_srcptr x, mpfr_rnd_t r) {
  Real pi;
  mpfr_const_pi(pi, MPFR_RNDN);
  mpfr_mul_ui(out, x, 180, r);
  return mpfr_div(out, out, pi, r);
}
int Wave(mpfr_ptr out, mpfr_srcptr x, mpfr_rnd_t r) { return mpfr_ui_div(out, 299792458, x, r); }

// 2 pi a b, and its reciprocal.
void TwoPiProduct(mpfr_ptr out, const Args& a) {
  Real x(a.x);
  Real y(a.y);
  mpfr_const_pi(out, MPFR_RNDN);
  mpfr_mul_2ui(out, out, 1, MPFR_RNDN);
  mpfr_mul(out, out, x, MPFR_RNDN);
  mpfr_mul(out, out, y, MPFR_RNDN);
}

std::string ArgText(Ext x) {
  char buf[64];
  // Without a format or precision, to_chars writes the shortest text that reads back as the same
  // value, so the entry line gets the very argument that the truth is computed from.
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

}  // namespace

// One calculator serves all the key commands, so RunCommand has to set up mode, stack and error
// line anew for each argument.
struct Catalogue::Engine {
  FakeHost host;
  App app{host};

  const Command* Find(AngleMode mode, const char* caption) {
    // The mode comes before the lookup, as captions such as sinh are looked up in the hyperbolic
    // mode.
    app.calc.SetAngleMode(mode);
    return app.calc.FindCommand(caption);
  }
  bool RunCommand(const varnex::Command* cmd, AngleMode mode, const Args& a, bool twoArgs,
                  Ext& out) {
    Calculator& c = app.calc;
    if (c.angleMode != mode) c.SetAngleMode(mode);
    c.SetJCheckbox(false);
    c.stack.StackClear();
    Cell cell = CellInit();
    // The second operand goes in first: the push of x below then moves it to NOS and leaves x on
    // top.
    if (twoArgs) {
      cell.Re = a.y;
      c.stack.StackPush();
      c.stack.SetCell(0, cell);
    }
    cell.Re = a.x;
    c.stack.StackPush();
    c.stack.SetCell(0, cell);
    c.SetError(kUntouched);
    c.Run(*cmd);
    // The marker still in place, or a line of blanks, means success. The marker needs its own test
    // because it is not blank itself. On a refusal out is left unchanged.
    if (c.ERlabel != kUntouched && c.ERlabel.find_first_not_of(' ') != std::string::npos)
      return false;
    out = c.stack.DataStack[0].Re;
    return true;
  }
};

// Defined here because unique_ptr can delete an Engine only where that type is complete; the
// header merely declares it.
Catalogue::~Catalogue() = default;

// The closures made here keep a reference to the engine, so a Function copied out of the list must
// not be called after the catalogue is gone.
Catalogue::Catalogue() : engine_(std::make_unique<Engine>()) {
  Engine& e = *engine_;
  auto command = [&e](AngleMode mode, const char* caption, bool twoArgs = false) {
    // Looked up once and kept: the pointer is used for every later run, also after other functions
    // have changed the mode.
    const varnex::Command* cmd = e.Find(mode, caption);
    return [&e, cmd, mode, twoArgs](const Args& a, Ext& out) {
      return e.RunCommand(cmd, mode, a, twoArgs, out);
    };
  };
  auto entry = [](const char* name, Ext angleFactor) {
    const std::string head = std::string(name) + "(";
    return [head, angleFactor](const Args& a, Ext& out) {
      // Makes a text such as SIN(90) and evaluates it with the given angle factor, apart from any
      // stack; a message means a refusal.
      const EvalResult r = EvalExpression(head + ArgText(a.x) + ")", EvalContext{angleFactor});
      if (!r.message.empty()) return false;
      out = r.value;
      return true;
    };
  };
  auto add = [this](std::string name, std::function<bool(const Args&, Ext&)> shown,
                    std::function<bool(const Args&, mpfr_ptr)> truth,
                    std::function<Args(Rng&)> sample, std::vector<Args> edges = {},
                    std::function<bool(const Args&)> mayRefuse = nullptr) {
    // The braces follow the order of the members of Function, which has mayRefuse and edges before
    // sample, unlike the parameters above.
    functions_.push_back({std::move(name), std::move(shown), std::move(truth), std::move(mayRefuse),
                          std::move(edges), std::move(sample)});
  };

  const Gen whole = Mag(kTiny, kMax);
  const Gen small = Mag(kTiny, 1);
  const Gen usual = Flat(-1000, 1000);

  // Trigonometric functions, in degrees and in radians.
  for (bool deg : {true, false}) {
    const AngleMode mode = deg ? AngleMode::Deg : AngleMode::Pi;
    const Ext af = deg ? DegToRad : 1;
    const std::string unit = deg ? " (deg)" : " (arc)";
    const Gen special = deg ? NearDegreeMultiples() : NearHalfPiMultiples();
    // The special values are listed twice, so two draws in five fall at or near the multiples
    // where digits are most easily lost.
    const auto sample = Mix({whole, small, usual, special, special});
    const std::vector<Args> edges =
        deg ? Xs({0, 30, 45, 60, 90, 180, 270, -90, 360, 390, 1E10L, 36E19L, 1E4000L, -1E-4940L})
            : Xs({0, 0.5235987755982988L, kPi, HalfPi, 1E22L, -1E22L, 1E4932L, 1E-4940L});
    auto tanTruth = [deg](const Args& a, mpfr_ptr out) { return TanTruth(a, out, deg); };
    // The command refuses where the cosine is below 1E-14.
    auto tanGuard = [deg](const Args& a) {
      // For odd multiples Run never asks, since TanTruth is undefined there.
      if (deg && DegreeQuadrant(a.x) >= 0) return DegreeQuadrant(a.x) % 2 == 1;
      Real t;
      Radians(t, a.x, deg);
      mpfr_cos(t, t, MPFR_RNDN);
      // The limit is a hair above 1E-14, so that a cosine the calculator rounds to the other side
      // of its own limit is not counted as a wrong refusal. TAN() below gets no such allowance and
      // must give a value there.
      return mpfr_cmpabs(t, Real(1.0000001E-14L)) <= 0;
    };
    add("sin" + unit, command(mode, "sin"), Trig(mpfr_sin, deg), sample, edges);
    add("cos" + unit, command(mode, "cos"), Trig(mpfr_cos, deg), sample, edges);
    add("tan" + unit, command(mode, "tan"), tanTruth, sample, edges, tanGuard);
    add("SIN()" + unit, entry("SIN", af), Trig(mpfr_sin, deg), sample, edges);
    add("COS()" + unit, entry("COS", af), Trig(mpfr_cos, deg), sample, edges);
    add("TAN()" + unit, entry("TAN", af), tanTruth, sample, edges);

    // The offsets stay on the inner side of 1 and -1. Extended values just below 1 are 2^-64 =
    // 5.4E-20 apart, so even the smallest offset, 1E-19, gives a value other than 1.
    const auto unitSample =
        Mix({Mag(kTiny, 1), Near(1, 1E-19L, 1, -1), Near(-1, 1E-19L, 1, 1), Flat(-1, 1)});
    const std::vector<Args> unitEdges = Xs({0, 0.5L, -0.5L, 1, -1, 0.9999999999L, 2, -3});
    add("asin" + unit, command(mode, "asin"), Inverse(mpfr_asin, deg), unitSample, unitEdges);
    add("acos" + unit, command(mode, "acos"), Inverse(mpfr_acos, deg), unitSample, unitEdges);
    add("atan" + unit, command(mode, "atan"), Inverse(mpfr_atan, deg), Mix({whole, small, usual}),
        Xs({0, 1, -1, 1E4932L}));
    add("ASIN()" + unit, entry("ASIN", af), Inverse(mpfr_asin, deg), unitSample, unitEdges);
    add("ACOS()" + unit, entry("ACOS", af), Inverse(mpfr_acos, deg), unitSample, unitEdges);
    add("ATAN()" + unit, entry("ATAN", af), Inverse(mpfr_atan, deg), Mix({whole, small, usual}),
        Xs({0, 1, -1, 1E4932L}));
  }
  // asin/acos beyond +-1 are defined as +-90 degrees and 0/180 degrees, not
  // as values of the function: the edges above hold 2 and -3 for that.
  for (Function& f : functions_) {
    // Must run before the hyperbolic functions are added: asinh and acosh also begin with these
    // letters and would get the wrong truth.
    if (f.name.rfind("asin", 0) == 0 || f.name.rfind("acos", 0) == 0 ||
        f.name.rfind("ASIN", 0) == 0 || f.name.rfind("ACOS", 0) == 0) {
      // A copy of the old truth, which the new closure holds; calling f.truth from inside it would
      // call itself.
      auto inner = f.truth;
      const bool asin = f.name[1] == 's' || f.name[1] == 'S';
      const bool deg = f.name.find("deg") != std::string::npos;
      f.truth = [inner, asin, deg](const Args& a, mpfr_ptr out) {
        if (std::fabs(a.x) <= 1) return inner(a, out);
        // Starts from pi in radians: asin of 2 becomes pi/2 and of -3 becomes -pi/2, acos of 2
        // becomes 0 and of -3 stays pi. InUnit then makes 90, -90, 0 and 180 of them in degrees.
        mpfr_const_pi(out, MPFR_RNDN);
        if (asin) {
          mpfr_div_si(out, out, a.x < 0 ? -2 : 2, MPFR_RNDN);
        } else if (a.x > 0) {
          mpfr_set_ui(out, 0, MPFR_RNDN);
        }
        InUnit(out, deg);
        return true;
      };
    }
  }

  // The hyperbolic family (h mode) and the entry line's SINH, COSH, TANH.
  const AngleMode h = AngleMode::Hyper;
  // Covers 11355.5 to 11357.5, around the end of the range: sinh and cosh are about e^|x| / 2 and
  // pass the largest extended value near 11357.2. So the edge 11357 must still give a value, and
  // -11358 must be refused.
  const Gen edge = Near(11356.5L, 1E-6L, 1);
  const auto hypSample = Mix({Mag(kTiny, 11357.5L), small, Flat(-20, 20), edge});
  const std::vector<Args> hypEdges = Xs({1E-10L, 1E-7L, -3000, 10500, 20000, 11357, -11358});
  add("sinh", command(h, "sinh"), Plain(mpfr_sinh), hypSample, hypEdges);
  add("cosh", command(h, "cosh"), Plain(mpfr_cosh), hypSample, hypEdges);
  add("tanh", command(h, "tanh"), Plain(mpfr_tanh), Mix({whole, small, Flat(-20, 20)}), hypEdges);
  add("SINH()", entry("SINH", DegToRad), Plain(mpfr_sinh), hypSample, hypEdges);
  add("COSH()", entry("COSH", DegToRad), Plain(mpfr_cosh), hypSample, hypEdges);
  add("TANH()", entry("TANH", DegToRad), Plain(mpfr_tanh), Mix({whole, small, Flat(-20, 20)}),
      hypEdges);
  // Refusals are allowed below 0.01. The first generator starts at that limit, but the flat one
  // falls under it about once in 2000 draws.
  add("coth", command(h, "coth"), Plain(Coth), Mix({Mag(0.01L, kMax), Flat(-20, 20)}),
      Xs({0.01L, 1, 20000, -3000}), [](const Args& a) { return std::fabs(a.x) < 0.01L; });
  add("asinh", command(h, "asinh"), Plain(mpfr_asinh), Mix({Mag(kTiny, 10), Flat(-10, 10)}),
      Xs({1E-10L, 10, -10}));
  add("acosh", command(h, "acosh"), Plain(mpfr_acosh),
      Mix({Mag(1, kMax, false), Near(1, 1E-19L, 1, 1), Flat(1, 20)}), Xs({1, 2, 1E4000L}));
  add("atanh", command(h, "atanh"), Plain(mpfr_atanh),
      Mix({small, Near(1, 1E-19L, 1, -1), Near(-1, 1E-19L, 1, 1)}), Xs({1E-30L, 0.5L}));
  add("acoth", command(h, "acoth"), Plain(Acoth),
      Mix({Mag(1, kMax), Near(1, 1E-19L, 1, 1), Near(-1, 1E-19L, 1, -1)}),
      Xs({20000, -1E4000L, 3, 1E4932L}));

  // Logarithms and exponentials.
  const auto logSample = Mix({Mag(kTiny, kMax, false), Near(1, 1E-19L, 0.5L), Flat(0, 10)});
  const std::vector<Args> logEdges = Xs({1, 10, 1000, 1E-141L, 0.5L, 1.0000000001L});
  add("ln", command(AngleMode::Deg, "ln"), Plain(mpfr_log), logSample, logEdges);
  // The command may refuse up to 1E-140, while LOG() below has no such allowance: the edge 1E-141
  // must give a value there.
  add("log", command(AngleMode::Deg, "log"), Plain(mpfr_log10), logSample, logEdges,
      [](const Args& a) { return a.x <= 1E-140L; });
  add("LN()", entry("LN", DegToRad), Plain(mpfr_log), logSample, logEdges);
  add("LOG()", entry("LOG", DegToRad), Plain(mpfr_log10), logSample, logEdges);
  const auto expSample = Mix({Mag(kTiny, 2000), Near(0, 1E-30L, 1), Flat(-2000, 2000)});
  const auto golSample = Mix({Mag(kTiny, 2000.0L / 3), Flat(-666, 666)});
  const std::vector<Args> expEdges = Xs({0, 1, -1, 1E-10L, 2000, -2000, 3, 0.5L});
  add("e^x", command(AngleMode::Deg, "e^x"), Plain(mpfr_exp), expSample, expEdges);
  add("gol", command(AngleMode::Deg, "gol"), Plain(mpfr_exp10),
      Mix({Mag(kTiny, 2000), Flat(-2000, 2000)}), expEdges);
  add("EXP()", entry("EXP", DegToRad), Plain(mpfr_exp), expSample, expEdges);
  add("GOL()", entry("GOL", DegToRad), Plain(mpfr_exp10), golSample,
      Xs({0, 1, 2, 3, -1, 666, -666}));

  // The error function and the other one-argument commands.
  const auto erfSample = Mix({whole, small, Flat(-6.7L, 6.7L), Flat(3.9L, 5.6L)});
  add("erf", command(AngleMode::Deg, "erf"), Plain(mpfr_erf), erfSample,
      Xs({1, -2, 4, 4.05L, 5.5L, 5.5001L, 6, 1E-4000L}));
  add("\xE2\x88\x9A", command(AngleMode::Deg, "\xE2\x88\x9A"), Plain(mpfr_sqrt),
      Mix({Mag(kTiny, kMax, false), Flat(0, 100)}), Xs({0, 2, 1E-4940L}));
  // The allowance includes 1E-2000 itself, because the clamp in LogUniform can return exactly that
  // lower bound.
  add("c/", command(AngleMode::Deg, "c/"), Plain(Wave), Mix({Mag(1E-2000L, kMax)}),
      Xs({299792458, 1}), [](const Args& a) { return std::fabs(a.x) <= 1E-2000L; });
  add("fr", command(AngleMode::Deg, "fr"), Plain(Frac), Mix({whole, usual}), Xs({-2.75L}));
  add("SQRT()", entry("SQRT", DegToRad), Plain(mpfr_sqrt), Mix({Mag(kTiny, kMax, false)}),
      Xs({2, 0}));
  // The square of 1E2400 is 1E4800, still within the range, so no large argument here has to be
  // refused.
  add("SQR()", entry("SQR", DegToRad), Plain(Square), Mix({Mag(kTiny, 1E2400L), usual}),
      Xs({3, 1E2400L}));
  add("FRAC()", entry("FRAC", DegToRad), Plain(Frac), Mix({whole, usual}), Xs({-2.75L}));
  add("ABS()", entry("ABS", DegToRad), Plain(Abs), Mix({whole}), Xs({-3}));
  add("ARC()", entry("ARC", DegToRad), Plain(ToRad), Mix({whole, usual}), Xs({180, 90, 1E4932L}));
  // The edge 1E4932 grows about 57 times in degrees and leaves the range, so a refusal is the
  // right answer there; ARC() makes the same argument smaller.
  add("DEG()", entry("DEG", DegToRad), Plain(ToDeg), Mix({whole, usual}), Xs({kPi, 1, 1E4932L}));

  // The two-argument engineering commands: f (sigma in NOS), omega L, 1/omega C.
  const std::function<Args(Rng&)> densitySample = [](Rng& r) {
    const Ext sigma = LogUniform(r, 0.004L, 1E100L);
    // x is drawn as a multiple of sigma, up to 140. There the exponential is e^-9800, about
    // 1E-4256, and even divided by a sigma of 1E100 it stays above the smallest extended value.
    return Args{Sign(r) * sigma * LogUniform(r, 1E-10L, 140), sigma};
  };
  add("f", command(AngleMode::Deg, "f", true),
      [](const Args& a, mpfr_ptr out) {
        Real x(a.x);
        Real s(a.y);
        Real z;
        // With z = x / s the truth is e^(-z^2 / 2) / (s sqrt(2 pi)); for x = 0 and s = 1 it is
        // 0.39894...
        mpfr_div(z, x, s, MPFR_RNDN);
        mpfr_sqr(z, z, MPFR_RNDN);
        mpfr_div_2ui(z, z, 1, MPFR_RNDN);
        mpfr_neg(z, z, MPFR_RNDN);
        mpfr_exp(out, z, MPFR_RNDN);
        Real k;
        mpfr_const_pi(k, MPFR_RNDN);
        mpfr_mul_2ui(k, k, 1, MPFR_RNDN);
        mpfr_sqrt(k, k, MPFR_RNDN);
        mpfr_mul(k, k, s, MPFR_RNDN);
        mpfr_div(out, out, k, MPFR_RNDN);
        return true;
      },
      densitySample, {{0, 1}, {1, 1}});
  const std::function<Args(Rng&)> productSample = [](Rng& r) {
    // The product of the two lies between 1E-200 and 1E200 in size, so neither it nor its
    // reciprocal can leave the range.
    return Args{Sign(r) * LogUniform(r, 1E-100L, 1E100L), Sign(r) * LogUniform(r, 1E-100L, 1E100L)};
  };
  add("\xCF\x89L", command(AngleMode::Deg, "\xCF\x89L", true),
      [](const Args& a, mpfr_ptr out) {
        TwoPiProduct(out, a);
        return true;
      },
      productSample, {{0.1L, 50}});
  // The text is split before the C, which is a hex digit and would otherwise be read as part of
  // the escape \x89. The L above is not one and needs no split.
  add("1/\xCF\x89"
      "C",
      command(AngleMode::Deg,
              "1/\xCF\x89"
              "C",
              true),
      [](const Args& a, mpfr_ptr out) {
        TwoPiProduct(out, a);
        mpfr_ui_div(out, 1, out, MPFR_RNDN);
        return true;
      },
      productSample, {{1E-6L, 50}});
}

Tally Run(const Function& f, long count) {
  Tally t;
  // Seeding by name keeps the arguments of one function the same when others are added or
  // reordered.
  Rng rng(std::hash<std::string>{}(f.name));
  Real truth;
  auto one = [&](const Args& a) {
    // Returns before tried is counted, so tried can be less than the edges and count together.
    if (!f.truth(a, truth)) return;  // not defined there
    ++t.tried;
    Ext shown = 0;
    const bool ok = f.shown(a, shown);
    // A truth beyond the extended range turns the check around: a refusal is then right, and any
    // value shown is wrong.
    const bool beyond = BeyondExtended(truth);
    std::string failure;
    if (!ok) {
      if (!beyond && !(f.mayRefuse && f.mayRefuse(a))) failure = "refused";
    } else if (beyond) {
      failure = "shown " + ArgText(shown) + " beyond the range";
    } else {
      const Verdict v = Judge(shown, truth);
      // The largest error is kept for right results too, so it tells how near a function comes to
      // failing.
      if (v.ulps > t.maxUlp) t.maxUlp = v.ulps;
      if (v.wrong) failure = "shown " + v.shownText + ", true " + v.truthText;
    }
    if (failure.empty()) return;
    ++t.wrong;
    // All failures are counted, but only the first five are described, to keep the report short.
    if (t.examples.size() < 5) {
      std::string arg = ArgText(a.x);
      if (a.y != 0) arg += " (NOS " + ArgText(a.y) + ")";
      t.examples.push_back(f.name + " of " + arg + ": " + failure);
    }
  };
  for (const Args& a : f.edges) one(a);
  for (long i = 0; i < count; ++i) one(f.sample(rng));
  return t;
}

}  // namespace varnex::accuracy
