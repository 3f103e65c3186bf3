/*
 * Compares a calculator's complex and vector commands with truths computed in MPFR at far higher
 * precision. The constructor fills a list of functions, each pairing a closure that drives one
 * shared calculator with a closure that computes the true result, plus a random sampler and fixed
 * edge cases. Run takes one such function, skips the arguments where the truth is undefined, and
 * judges each remaining result twice: by its numeric parts, and by the text line the calculator
 * would display. The samplers lean towards cancellation, huge angles and the ends of the extended
 * range, where a plain formula loses digits or overflows.
 */
#include "accuracy/complex_catalogue.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/app.h"
#include "core/numtext.h"
#include "core/units.h"
#include "eval/evaluator.h"
#include "support/fake_host.h"

namespace varnex::accuracy {

namespace {

using Rng = std::mt19937_64;
constexpr Ext kMax = std::numeric_limits<Ext>::max();
constexpr Ext kMinNormal = std::numeric_limits<Ext>::min();
// Set as the error label before each command, so that a changed label shows that the command wrote
// a message. It must differ from every text the calculator itself can put there.
const char* const kUntouched = "#";
constexpr int kLineWidth = 28;  // the stack view's

// ---- arguments ----

Ext LogUniform(Rng& r, Ext lo, Ext hi) {
  // Draws the binary exponent evenly, so each power of two between lo and hi is as likely as
  // another. Both bounds must be above 0 and lo not above hi, since ilogb of 0 gives no usable
  // exponent.
  const int e = std::uniform_int_distribution<int>(std::ilogb(lo), std::ilogb(hi))(r);
  // The forced top bit puts the 64-bit integer in [2^63, 2^64), so the scaled mantissa lies in [1,
  // 2) and carries a full set of random bits.
  const Ext m = std::ldexp(static_cast<Ext>(r() | (uint64_t{1} << 63)), -63);
  // The first and last power of two may be covered only in part. For 1 to 1E6 the exponent reaches
  // 19, and 2^19 times a mantissa above about 1.907 would pass 1E6, so the clamp brings it back.
  return std::clamp(std::ldexp(m, e), lo, hi);
}
Ext Sign(Rng& r) { return (r() & 1) ? -1.0L : 1.0L; }
Ext Flat(Rng& r, Ext lo, Ext hi) { return lo + (hi - lo) * std::ldexp(static_cast<Ext>(r()), -64); }
// A few units of the last place away from v.
Ext Beside(Rng& r, Ext v) {
  // The count of steps, 0 to 7, is drawn once, but the direction anew for each step, so steps can
  // undo each other and v itself can come back.
  for (int k = static_cast<int>(r() % 8); k > 0; --k)
    v = std::nextafter(v, (r() & 1) ? kMax : -kMax);
  return v;
}

// One part of an operand: usual magnitudes, the whole range, small whole
// numbers, zero and values of a few digits.
Ext Part(Rng& r) {
  // Of ten draws four give usual magnitudes, two the whole normal range, one a whole number from
  // -10 to 10, one a 0, and two a multiple of 0.001 up to 1000.
  switch (r() % 10) {
    case 0:
    case 1:
    case 2:
    case 3:
      return Sign(r) * LogUniform(r, 1E-30L, 1E30L);
    case 4:
    case 5:
      return Sign(r) * LogUniform(r, kMinNormal, kMax);
    case 6:
      // The remainder is unsigned, so it becomes an int before 10 is taken off; otherwise a draw
      // of 3 would wrap to a huge number instead of giving -7.
      return static_cast<Ext>(static_cast<int>(r() % 21) - 10);
    case 7:
      return 0;
    default:
      return Sign(r) * std::nearbyint(Flat(r, 0, 1E6L)) / 1000;
  }
}
// Parts that keep products and squares inside the range.
Ext Moderate(Rng& r) {
  const Ext v = Part(r);
  // A value outside 1E-2000..1E2000 is replaced by 1.5 and not clamped, while 0 passes through.
  // The product of two such parts stays within 1E4000, below the extended maximum near 1.19E4932.
  return std::fabs(v) > 1E2000L || (v != 0 && std::fabs(v) < 1E-2000L) ? 1.5L : v;
}

// A cell with a real part alone; the other fields stay as CellInit leaves them. K(x, 0) is a
// different operand, because it marks its imaginary part as valid.
Cell R(Ext v) {
  Cell c = CellInit();
  c.Re = v;
  return c;
}
// A cell with both parts valid. For the vector kinds re holds the length and im the angle, in the
// unit that kind names.
Cell K(Ext re, Ext im, int32_t kind = kindKart) {
  Cell c = R(re);
  c.Im = im;
  c.ImValid = true;
  c.Kind = kind;
  return c;
}

Cell RandomRect(Rng& r) { return K(Part(r), Part(r)); }

// Two rectangular operands, independent or made so that a part of the
// product or quotient nearly cancels.
CellArgs RectPair(Rng& r, bool quotient) {
  // CellArgs lists its cells from the top of the stack down, so t is the top operand and n the one
  // below it. Half of the draws keep the two independent; the others rebuild n from t.
  Cell t = RandomRect(r), n = RandomRect(r);
  const int how = static_cast<int>(r() % 4);
  if (how >= 2 && t.Re != 0 && t.Im != 0) {
    // n.Re must not be 0, or the two terms meant to cancel would both vanish and the case would
    // test nothing.
    n.Re = Moderate(r);
    if (n.Re == 0) n.Re = 1;
    // re of the product a c - b d, of the quotient's numerator a c + b d.
    const Ext s = quotient ? -1 : 1;
    // Solves for the n.Im that makes one part 0, then steps off it by a few units. With t = 3 + 4j
    // and n.Re = 2, how == 2 gives 2 * 3 / 4 = 1.5, and the product's real part is 2 * 3 - 1.5 * 4
    // = 0. With how == 3 the imaginary part cancels instead.
    n.Im = Beside(r, how == 2 ? s * n.Re * t.Re / t.Im : -s * n.Re * t.Im / t.Re);
    // The quotient overflows when t's parts lie far apart. An infinity that Beside moved has
    // already come back as the largest finite value; this catches one that took no step.
    if (!std::isfinite(n.Im)) n.Im = 1;
  }
  return {t, n, {}};
}

// Operands of small whole parts, one at least 0, where the parallel (or its
// inverse) has a numerator of 0; each 0 then becomes a part far below the
// others, so that the larger terms of that numerator cancel exactly and what
// is left is the small part's own.
CellArgs FarPartPair(Rng& r, bool inverse) {
  const Ext s = inverse ? -1 : 1;
  // Rejection sampling over whole parts from -9 to 9: draw, force one part to 0, and keep the
  // first set that passes both tests below. The bound keeps the loop finite, and RectPair serves
  // if it is ever reached.
  for (int tries = 0; tries < 100000; ++tries) {
    Ext p[4];  // NOS re, im, TOS re, im
    for (Ext& v : p) v = static_cast<Ext>(static_cast<int>(r() % 19) - 9);
    p[r() % 4] = 0;
    // The squared lengths of NOS and TOS. With parts of at most 9 all the sums below are small
    // whole numbers, so the comparisons with 0 are exact.
    const Ext nn = p[0] * p[0] + p[1] * p[1], tt = p[2] * p[2] + p[3] * p[3];
    // Rejects an operand of 0 and a pair whose sum (or difference, for the inverse) is 0, which
    // would be a divisor of 0.
    if (nn == 0 || tt == 0 || (p[0] + s * p[2] == 0 && p[1] + s * p[3] == 0)) continue;
    // The numerator over the squared length of the sum is, up to sign, TOS * |NOS|^2 + s * NOS *
    // |TOS|^2, and one of its parts must be 0. For the inverse, NOS 2 + 4j and TOS 0 + 5j give nn
    // = 20 and tt = 25, and the imaginary part is 5 * 20 - 4 * 25 = 0, so the pair is kept.
    if (p[2] * nn + s * p[0] * tt != 0 && p[3] * nn + s * p[1] * tt != 0) continue;
    // Replaces every 0, not just the forced one, by a part of at most 1E-20. It must come after
    // the tests, which rely on exact whole numbers.
    for (Ext& v : p)
      if (v == 0) v = Sign(r) * LogUniform(r, kMinNormal, 1E-20L);
    return {K(p[2], p[3]), K(p[0], p[1]), {}};
  }
  return RectPair(r, false);
}

// An angle: usual ones, whole multiples of 90 degrees (or of pi/2) and
// values beside them, and huge ones.
Ext Angle(Rng& r, bool degrees) {
  switch (r() % 6) {
    case 0:
      return degrees ? Flat(r, -720, 720) : Flat(r, -12, 12);
    case 1:
      return Sign(r) * LogUniform(r, 1E-30L, 1E30L);
    case 2:
      return Sign(r) * LogUniform(r, 1, kMax);
    case 3: {
      // k is whole and at most 1E6, so 90 * k is exact in degrees. In radians k * HalfPi is
      // rounded already, hence the extra steps around it.
      const Ext k = std::nearbyint(LogUniform(r, 1, 1E6L)) * Sign(r);
      return degrees ? 90 * k : Beside(r, k * HalfPi);
    }
    case 4: {
      const Ext k = std::nearbyint(Flat(r, -8, 8));
      return Beside(r, degrees ? 90 * k : k * HalfPi);
    }
    default:
      return degrees ? std::nearbyint(Flat(r, -400, 400)) : Flat(r, -3.2L, 3.2L);
  }
}
// Lengths are always above 0; where a negative one is wanted, as for E-pol, the sampler negates
// it. One draw in four covers the whole normal range.
Ext Length(Rng& r) {
  return (r() % 4 == 0) ? LogUniform(r, kMinNormal, kMax) : LogUniform(r, 1E-30L, 1E30L);
}

// Without a precision to_chars writes the shortest text that reads back as the same value, so a
// typed argument loses nothing on its way through the entry line, provided the reader rounds
// correctly.
std::string ArgText(Ext x) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, res.ptr);
}

// ---- truths ----

void Set(mpfr_ptr v, Ext x) { mpfr_set_ld(v, x, MPFR_RNDN); }

// A complex value at a precision of its own: enough for the exact parts of
// a product or quotient of operands whose exponents lie far apart.
class Pair {
 public:
  explicit Pair(mpfr_prec_t prec = kTruthBits) : prec_(prec) {
    mpfr_init2(re, prec);
    mpfr_init2(im, prec);
  }
  // mpfr_clears takes a variable argument list that ends at a null pointer; the cast gives that
  // null the pointer type the call expects.
  ~Pair() { mpfr_clears(re, im, static_cast<mpfr_ptr>(nullptr)); }
  // An mpfr_t holds a pointer to its digits, so a member-wise copy would free the same memory
  // twice.
  Pair(const Pair&) = delete;
  Pair& operator=(const Pair&) = delete;
  mpfr_prec_t prec() const { return prec_; }
  mpfr_t re, im;

 private:
  mpfr_prec_t prec_;
};
// The bits that the exact parts of a product of up to three operands need.
mpfr_prec_t SpanBits(std::initializer_list<Ext> parts) {
  // Starts with lo above hi, both beyond any extended exponent. If no part is finite and nonzero
  // the two stay crossed, and the plain kTruthBits is returned.
  int lo = 1 << 20, hi = -(1 << 20);
  for (Ext v : parts) {
    if (v == 0 || !std::isfinite(v)) continue;
    const int e = std::ilogb(v);
    if (e < -20000 || e > 20000) continue;
    lo = std::min(lo, e);
    hi = std::max(hi, e);
  }
  // Three operands multiply three exponent spans, hence the factor 3. For 1 and 2^100 the span is
  // 100, which gives 300 bits plus twice kTruthBits.
  return hi < lo ? kTruthBits : 3 * static_cast<mpfr_prec_t>(hi - lo) + 2 * kTruthBits;
}
void Set(Pair& p, Ext re, Ext im) {
  Set(p.re, re);
  Set(p.im, im);
}
// A scratch number that frees itself on every return, such as the early one in Div, and converts
// to mpfr_ptr so that it can be handed straight to the MPFR calls.
class Temp {
 public:
  explicit Temp(mpfr_prec_t prec) { mpfr_init2(v_, prec); }
  ~Temp() { mpfr_clear(v_); }
  Temp(const Temp&) = delete;
  Temp& operator=(const Temp&) = delete;
  operator mpfr_ptr() { return v_; }

 private:
  mpfr_t v_;
};
// (a + bj)(c + dj) worked at the precision of out, so the caller picks how exact it is by the size
// of out. All four products are taken before out is written, so out may be one of the operands.
void Mul(Pair& out, const Pair& x, const Pair& y) {
  const mpfr_prec_t prec = out.prec();
  Temp a(prec), b(prec), c(prec), d(prec);
  mpfr_mul(a, x.re, y.re, MPFR_RNDN);
  mpfr_mul(b, x.im, y.im, MPFR_RNDN);
  mpfr_mul(c, x.re, y.im, MPFR_RNDN);
  mpfr_mul(d, x.im, y.re, MPFR_RNDN);
  mpfr_sub(out.re, a, b, MPFR_RNDN);
  mpfr_add(out.im, c, d, MPFR_RNDN);
}
// False for a divisor of 0.
bool Div(Pair& out, const Pair& x, const Pair& y) {
  // Multiplies by the conjugate of the divisor and divides by its squared length. For (1 + j) / (1
  // - j) the parts are (1 - 1) / 2 = 0 and (1 + 1) / 2 = 1, giving j.
  const mpfr_prec_t prec = out.prec();
  Temp den(prec), t(prec);
  mpfr_sqr(den, y.re, MPFR_RNDN);
  mpfr_sqr(t, y.im, MPFR_RNDN);
  mpfr_add(den, den, t, MPFR_RNDN);
  // Returns before anything is written, so out keeps its old value when the divisor is 0.
  if (mpfr_zero_p(den)) return false;
  Temp a(prec), b(prec), c(prec), d(prec);
  mpfr_mul(a, x.re, y.re, MPFR_RNDN);
  mpfr_mul(b, x.im, y.im, MPFR_RNDN);
  mpfr_mul(c, x.im, y.re, MPFR_RNDN);
  mpfr_mul(d, x.re, y.im, MPFR_RNDN);
  mpfr_add(a, a, b, MPFR_RNDN);
  mpfr_sub(c, c, d, MPFR_RNDN);
  mpfr_div(out.re, a, den, MPFR_RNDN);
  mpfr_div(out.im, c, den, MPFR_RNDN);
  return true;
}
// Rounds the wide result once, to the precision of the truth. The kind and the imValid flag are
// not touched; a truth function that needs other values sets them itself.
void Into(ComplexTruth& t, const Pair& p) {
  mpfr_set(t.re, p.re, MPFR_RNDN);
  mpfr_set(t.im, p.im, MPFR_RNDN);
}

// An angle v (exact) reduced as the calculator reduces: one within -180..180
// (or within the extended -pi..pi) as it is, any other into (-180, 180] or
// (-pi, pi], modulo the true 2 pi.
void ReduceTruth(mpfr_ptr v, bool degrees) {
  if (degrees) {
    // -180 stays as it is here, whereas an angle that needs reducing never ends there: -540 leaves
    // -180 after the remainder and is turned to 180 below.
    if (mpfr_cmpabs_ui(v, 180) <= 0) return;
    // The remainder keeps the sign of v, so it lies within -360..360 and one correction is enough.
    // 270 becomes -90, and -270 becomes 90.
    mpfr_fmod_ui(v, v, 360, MPFR_RNDN);  // exact
    if (mpfr_cmp_si(v, 180) > 0) mpfr_sub_ui(v, v, 360, MPFR_RNDN);
    if (mpfr_cmp_si(v, -180) <= 0) mpfr_add_ui(v, v, 360, MPFR_RNDN);
    return;
  }
  // Compares with the extended kPi and not with the true pi, so an angle of exactly kPi is left
  // alone whichever side of pi it was rounded to.
  Real bound(kPi);
  if (mpfr_cmpabs(v, bound) <= 0) return;
  // pi to as many bits as the angle's integer part needs, and 400 more.
  const mpfr_prec_t prec = kTruthBits + (mpfr_get_exp(v) > 0 ? mpfr_get_exp(v) : 0);
  mpfr_t twoPi, r;
  mpfr_init2(twoPi, prec);
  mpfr_init2(r, prec);
  mpfr_const_pi(twoPi, MPFR_RNDN);
  mpfr_mul_2ui(twoPi, twoPi, 1, MPFR_RNDN);
  // The whole number of turns multiplies the error of pi, which is why its bits grow with the
  // exponent of v. An angle near 2^16383 uses up some 16384 bits in the quotient, and about
  // kTruthBits remain for the remainder.
  mpfr_remainder(r, v, twoPi, MPFR_RNDN);  // in [-pi, pi]
  mpfr_t half;
  mpfr_init2(half, prec);
  mpfr_div_2ui(half, twoPi, 1, MPFR_RNDN);
  if (mpfr_cmp(r, half) > 0) mpfr_sub(r, r, twoPi, MPFR_RNDN);
  // The remainder may come out at -pi, which the half-open range (-pi, pi] excludes, so it is
  // moved up by a full turn.
  if (mpfr_cmp_d(r, 0) < 0 && mpfr_cmpabs(r, half) >= 0) mpfr_add(r, r, twoPi, MPFR_RNDN);
  mpfr_set(v, r, MPFR_RNDN);
  mpfr_clears(twoPi, r, half, static_cast<mpfr_ptr>(nullptr));
}
// Into (-180, 180] or (-pi, pi] whatever the angle.
void ReduceStrict(mpfr_ptr v, bool degrees) {
  // There is no early return as in ReduceTruth: -180 becomes 180 here, and an extended angle just
  // above the true pi goes to the negative side. The power of a vector depends on this, since it
  // multiplies the reduced angle.
  if (degrees) {
    mpfr_fmod_ui(v, v, 360, MPFR_RNDN);
    if (mpfr_cmp_si(v, 180) > 0) mpfr_sub_ui(v, v, 360, MPFR_RNDN);
    if (mpfr_cmp_si(v, -180) <= 0) mpfr_add_ui(v, v, 360, MPFR_RNDN);
    return;
  }
  const mpfr_prec_t prec = kTruthBits + (mpfr_get_exp(v) > 0 ? mpfr_get_exp(v) : 0);
  mpfr_t twoPi, half;
  mpfr_init2(twoPi, prec);
  mpfr_init2(half, prec);
  mpfr_const_pi(twoPi, MPFR_RNDN);
  mpfr_mul_2ui(twoPi, twoPi, 1, MPFR_RNDN);
  mpfr_div_2ui(half, twoPi, 1, MPFR_RNDN);
  mpfr_remainder(v, v, twoPi, MPFR_RNDN);
  if (mpfr_cmp_d(v, 0) < 0 && mpfr_cmpabs(v, half) >= 0) mpfr_add(v, v, twoPi, MPFR_RNDN);
  mpfr_clears(twoPi, half, static_cast<mpfr_ptr>(nullptr));
}

// Room for the exact sum of two extended angles of any sizes (and of pi).
class Big {
 public:
  // The highest bit of an extended value stands for 2^16383 and the lowest for 2^-16445, a span of
  // 32829 places. 40000 bits hold any sum of two such values without rounding.
  Big() { mpfr_init2(v_, 40000); }
  ~Big() { mpfr_clear(v_); }
  Big(const Big&) = delete;
  Big& operator=(const Big&) = delete;
  operator mpfr_ptr() { return v_; }

 private:
  mpfr_t v_;
};

// a + b (or a - b), or a turned by half a turn, reduced as the calculator
// reduces, into out.
void AngleSumTruth(mpfr_ptr out, Ext a, Ext b, bool subtract, bool degrees) {
  // The sum is formed exactly first and reduced afterwards, with the rounding to the precision of
  // out left to the end. Reducing or rounding each angle beforehand would lose the small
  // difference between two huge ones.
  Big s, t;
  mpfr_set_ld(s, a, MPFR_RNDN);
  mpfr_set_ld(t, b, MPFR_RNDN);
  (subtract ? mpfr_sub : mpfr_add)(s, s, t, MPFR_RNDN);  // exact
  ReduceTruth(s, degrees);
  mpfr_set(out, s, MPFR_RNDN);
}
void TurnedTruth(mpfr_ptr out, Ext a, bool degrees) {
  // The full width matters beside the half turn. In degrees 4E-4951 + 180 is just over 180 and
  // reduces to just above -180, while -4E-4951 + 180 stays just under 180; at a few hundred bits
  // both would round to 180.
  Big s, half;
  mpfr_set_ld(s, a, MPFR_RNDN);
  if (degrees)
    mpfr_set_ui(half, 180, MPFR_RNDN);
  else
    mpfr_const_pi(half, MPFR_RNDN);
  mpfr_add(s, s, half, MPFR_RNDN);
  ReduceTruth(s, degrees);
  mpfr_set(out, s, MPFR_RNDN);
}

// Converts in place, at the precision v already has. The angle conversions reduce the angle first,
// so that a huge one does not carry the error of pi along.
void DegreesToRadians(mpfr_ptr v) {
  Real pi;
  mpfr_const_pi(pi, MPFR_RNDN);
  mpfr_mul(v, v, pi, MPFR_RNDN);
  mpfr_div_ui(v, v, 180, MPFR_RNDN);
}
void RadiansToDegrees(mpfr_ptr v) {
  Real pi;
  mpfr_const_pi(pi, MPFR_RNDN);
  mpfr_mul_ui(v, v, 180, MPFR_RNDN);
  mpfr_div(v, v, pi, MPFR_RNDN);
}

// cos and sin of an angle; in degrees through the half turns, exact at
// every multiple of 90.
void CosSin(mpfr_ptr c, mpfr_ptr s, Ext angle, bool degrees) {
  Real a(angle);
  if (degrees) {
    // The remainder is exact, and multiples of 90 become 0, 0.5, 1 or 1.5 half turns without
    // rounding, where cospi and sinpi return exact zeros and ones. Going through radians would
    // leave a tiny residue for the cosine of 90 degrees.
    mpfr_fmod_ui(a, a, 360, MPFR_RNDN);
    mpfr_div_ui(a, a, 180, MPFR_RNDN);
    mpfr_cospi(c, a, MPFR_RNDN);
    mpfr_sinpi(s, a, MPFR_RNDN);
  } else {
    // MPFR reduces a radian argument internally to the precision it needs, so huge angles need no
    // step before this one.
    mpfr_cos(c, a, MPFR_RNDN);
    mpfr_sin(s, a, MPFR_RNDN);
  }
}

// z^n for a whole n, by products exact to the last bit while they fit.
void WholePower(Pair& out, Ext a, Ext b, long n) {
  // The only caller bounds |n| below 100000, so negating it cannot overflow. The precision grows
  // by 64 bits for each factor and is capped at 20000, which a power of about 300 already reaches.
  const unsigned long k = static_cast<unsigned long>(n < 0 ? -n : n);
  const mpfr_prec_t prec =
      std::min<mpfr_prec_t>(64 * static_cast<mpfr_prec_t>(k) + kTruthBits, 20000);
  mpfr_t zr, zi, rr, ri, t1, t2, t3;
  for (mpfr_ptr p : {zr, zi, rr, ri, t1, t2, t3}) mpfr_init2(p, prec);
  mpfr_set_ld(zr, a, MPFR_RNDN);
  mpfr_set_ld(zi, b, MPFR_RNDN);
  mpfr_set_ui(rr, 1, MPFR_RNDN);
  mpfr_set_ui(ri, 0, MPFR_RNDN);
  // Multiplies x by y in place. The three products that need the old parts of x go into t1, t2 and
  // t3 before xi and then xr are overwritten, so the order of these lines must stay.
  auto mul = [&](mpfr_ptr xr, mpfr_ptr xi, mpfr_srcptr yr, mpfr_srcptr yi) {
    mpfr_mul(t1, xr, yr, MPFR_RNDN);
    mpfr_mul(t2, xi, yi, MPFR_RNDN);
    mpfr_mul(t3, xr, yi, MPFR_RNDN);
    mpfr_fma(xi, xi, yr, t3, MPFR_RNDN);
    mpfr_sub(xr, t1, t2, MPFR_RNDN);
  };
  // Binary powering: each set bit of m multiplies the result by the current square of z. For k = 5
  // that takes z and z^4, with two squarings. The test m > 1 skips a last squaring that nobody
  // would use, and k = 0 leaves the result at 1.
  for (unsigned long m = k; m != 0; m >>= 1) {
    if (m & 1) mul(rr, ri, zr, zi);
    if (m > 1) {
      mpfr_t cr, ci;
      mpfr_init2(cr, prec);
      mpfr_init2(ci, prec);
      mpfr_set(cr, zr, MPFR_RNDN);
      mpfr_set(ci, zi, MPFR_RNDN);
      mul(zr, zi, cr, ci);
      mpfr_clears(cr, ci, static_cast<mpfr_ptr>(nullptr));
    }
  }
  // Inverts by the conjugate over the squared length. For (2j)^-3 the loop gives -8j, t1 is 64,
  // and the result is 0.125j. z must not be 0, which the caller has dealt with before.
  if (n < 0) {
    mpfr_sqr(t1, rr, MPFR_RNDN);
    mpfr_sqr(t2, ri, MPFR_RNDN);
    mpfr_add(t1, t1, t2, MPFR_RNDN);
    mpfr_div(rr, rr, t1, MPFR_RNDN);
    mpfr_div(ri, ri, t1, MPFR_RNDN);
    mpfr_neg(ri, ri, MPFR_RNDN);
  }
  mpfr_set(out.re, rr, MPFR_RNDN);
  mpfr_set(out.im, ri, MPFR_RNDN);
  for (mpfr_ptr p : {zr, zi, rr, ri, t1, t2, t3}) mpfr_clear(p);
}

// The principal value exp(w ln z), its angle kept in half turns so that the
// exact quarter turns give exact zeros.
bool PrincipalPower(Pair& out, Ext a, Ext b, Ext c, Ext d) {
  // A base of 0 is settled first, because its logarithm does not exist: 0^0 counts as 1, an
  // exponent with a positive real part gives 0, and any other is undefined and returns false.
  if (a == 0 && b == 0) {
    if (c == 0 && d == 0) {
      mpfr_set_ui(out.re, 1, MPFR_RNDN);
      mpfr_set_ui(out.im, 0, MPFR_RNDN);
      return true;
    }
    if (!(c > 0)) return false;
    mpfr_set_ui(out.re, 0, MPFR_RNDN);
    mpfr_set_ui(out.im, 0, MPFR_RNDN);
    return true;
  }
  // A real whole exponent avoids the logarithm altogether, so parts that are exactly 0 come out as
  // exact zeros. The bound on c keeps the cast to long and the work within reason.
  if (d == 0 && std::trunc(c) == c && std::fabs(c) < 100000) {
    WholePower(out, a, b, static_cast<long>(c));
    return true;
  }
  // The angle in half turns as an axis (a multiple of 1/2) and the small
  // distance from it, kept apart: their sum needs more than 400 bits.
  Real pi, axis, away, len, t;
  mpfr_const_pi(pi, MPFR_RNDN);
  {
    Real ra(a), rb(b), na, nb;
    mpfr_neg(na, ra, MPFR_RNDN);
    mpfr_neg(nb, rb, MPFR_RNDN);
    // A real base has its angle exactly on an axis: 0 or one half turn. The comparison also takes
    // -0 for b, so a negative base gets +1 and never -1, which is the principal side.
    if (b == 0) {
      mpfr_set_ui(axis, a > 0 ? 0 : 1, MPFR_RNDN);
      mpfr_set_ui(away, 0, MPFR_RNDN);
    } else if (std::fabs(b) <= std::fabs(a)) {
      // Here z is nearer the real axis. Taking the angle against that axis keeps away within a
      // quarter of a half turn and accurate even when b is tiny; for a negative a it is measured
      // back from the half turn, hence the sign change.
      mpfr_set_si(axis, a > 0 ? 0 : (b > 0 ? 1 : -1), MPFR_RNDN);
      if (a > 0) {
        mpfr_atan2(away, rb, ra, MPFR_RNDN);
      } else {
        mpfr_atan2(away, rb, na, MPFR_RNDN);
        mpfr_neg(away, away, MPFR_RNDN);
      }
    } else {
      // Here z is nearer the imaginary axis, so the angle is measured from plus or minus a quarter
      // turn, and a tiny real part keeps all its digits in away.
      mpfr_set_d(axis, b > 0 ? 0.5 : -0.5, MPFR_RNDN);
      if (b > 0) {
        mpfr_atan2(away, ra, rb, MPFR_RNDN);
        mpfr_neg(away, away, MPFR_RNDN);
      } else {
        mpfr_atan2(away, ra, nb, MPFR_RNDN);
      }
    }
    mpfr_div(away, away, pi, MPFR_RNDN);
  }
  Real turns;
  mpfr_add(turns, axis, away, MPFR_RNDN);  // enough for the real part of w ln z
  {
    Real ra(a), rb(b);
    mpfr_sqr(len, ra, MPFR_RNDN);
    mpfr_sqr(t, rb, MPFR_RNDN);
    mpfr_add(len, len, t, MPFR_RNDN);
    mpfr_log(len, len, MPFR_RNDN);
    mpfr_div_2ui(len, len, 1, MPFR_RNDN);  // ln |z|
  }
  Real rc(c), rd(d), p;
  // p = c L - d pi T, q = c T + d L / pi (in half turns)
  mpfr_mul(p, rc, len, MPFR_RNDN);
  mpfr_mul(t, rd, turns, MPFR_RNDN);
  mpfr_mul(t, t, pi, MPFR_RNDN);
  mpfr_sub(p, p, t, MPFR_RNDN);
  Big bq, bt;
  // The sum is built in a Big so that a tiny away is not swallowed by the axis term. For -4 to the
  // power 0.5 the axis is 1 and away is 0, so q is 0.5; cospi gives an exact 0, exp(p) is 2, and
  // the result is 2j.
  mpfr_mul(bq, rc, axis, MPFR_RNDN);  // exact
  mpfr_mul(bt, rc, away, MPFR_RNDN);
  mpfr_add(bq, bq, bt, MPFR_RNDN);
  mpfr_mul(t, rd, len, MPFR_RNDN);
  mpfr_div(t, t, pi, MPFR_RNDN);
  mpfr_add(bq, bq, t, MPFR_RNDN);
  mpfr_exp(p, p, MPFR_RNDN);
  Real cs, sn;
  mpfr_cospi(cs, bq, MPFR_RNDN);
  mpfr_sinpi(sn, bq, MPFR_RNDN);
  mpfr_mul(out.re, p, cs, MPFR_RNDN);
  mpfr_mul(out.im, p, sn, MPFR_RNDN);
  return true;
}

// ---- the judgement of one part ----

struct PartVerdict {
  // True when the shown value does not agree with the truth at the digits being judged; ulps is
  // reported either way.
  bool wrong = false;
  double ulps = 0;
  std::string text;  // the text the display rules make from the truth
};

// Compares one shown part with its truth and also produces the text a correct result would have.
// When the part is judged right, that text is the shown value's own, so a harmless difference in
// the last bits cannot turn into a different line.
PartVerdict JudgePart(Ext shown, mpfr_srcptr truth, const NumFormatSettings& f) {
  PartVerdict p;
  const std::string shownText = FloatText(shown, f.NumFormat, f.NumPrecision, f.NumDigits, {});
  Real limit(kMinNormal);
  if (!mpfr_zero_p(truth) && mpfr_cmpabs(truth, limit) < 0) {
    // Below the normal range no 14 digits can be kept: the truth rounded to
    // the extended format is what can be shown.
    const Ext nearest = mpfr_get_ld(truth, MPFR_RNDN);
    Real d(shown);
    mpfr_sub(d, d, truth, MPFR_RNDN);
    mpfr_abs(d, d, MPFR_RNDN);
    // The spacing of extended values below the normal range is 2^-16445, so scaling by 2^16445
    // turns the difference into a count of such steps. The conversion to double rounds up, so the
    // error is not understated.
    mpfr_mul_2si(d, d, 16445, MPFR_RNDN);
    p.ulps = mpfr_get_d(d, MPFR_RNDU);
    p.wrong = shown != nearest;
    p.text = p.wrong ? FloatText(nearest, f.NumFormat, f.NumPrecision, f.NumDigits, {}) : shownText;
    return p;
  }
  const Verdict v = Judge(shown, truth);
  p.ulps = v.ulps;
  p.wrong = v.wrong;
  if (!p.wrong) {
    p.text = shownText;
  } else if (mpfr_zero_p(truth)) {
    // A truth of 0 has no leading digits to round, so its text is made directly from 0.
    p.text = FloatText(0, f.NumFormat, f.NumPrecision, f.NumDigits, {});
  } else {
    // The truth rounded to 14 digits, as the nearest extended value, shows
    // exactly those digits.
    Real t;
    mpfr_set_str(t, v.truthText.c_str(), 10, MPFR_RNDN);
    p.text = FloatText(mpfr_get_ld(t, MPFR_RNDN), f.NumFormat, f.NumPrecision, f.NumDigits, {});
  }
  return p;
}

}  // namespace

// ---- the calculator that runs the operations ----

struct ComplexCatalogue::Engine {
  // host must be declared before app: members are built in this order and app takes host in its
  // initialiser. The reverse order would hand over an object not yet built.
  FakeHost host;
  App app{host};

  // Brings the shared calculator to a known state before each operation. The error marker is set
  // after the mode, the checkbox and the stack, so that a label written by those calls is not
  // taken for a refusal.
  void Prepare(AngleMode mode, bool j) {
    Calculator& c = app.calc;
    if (c.angleMode != mode) c.SetAngleMode(mode);
    c.SetJCheckbox(j);
    c.stack.StackClear();
    c.SetError(kUntouched);
    host.messages.clear();
  }
  // A refusal is a label that is neither the marker nor blank. A command that merely clears the
  // label to spaces, or does not touch it, counts as having worked.
  bool Refused() const {
    const std::string& e = app.calc.ERlabel;
    return e != kUntouched && e.find_first_not_of(' ') != std::string::npos;
  }
  void Push(const Cell& cell) {
    app.calc.stack.PushValue(cell);
  }
  // The command on `operands` cells of a (TOS first); the result and its line.
  bool Command(const varnex::Command* cmd, AngleMode mode, bool j, const CellArgs& a, int operands,
               Cell& out, std::string& line) {
    // The cells are pushed from the deepest up, so a.t ends on top. If the command is refused, out
    // and line are left as they were and must not be read.
    Prepare(mode, j);
    if (operands > 2) Push(a.nn);
    if (operands > 1) Push(a.n);
    Push(a.t);
    app.calc.Run(*cmd);
    if (Refused()) return false;
    out = app.calc.stack.DataStack[0];
    line = app.calc.StackViewLine(0);
    return true;
  }
  // A value of the entry line, pushed as ENTER pushes it.
  bool Entry(const std::string& text, bool polar, AngleMode mode, Cell& out, std::string& line) {
    Prepare(mode, false);
    app.calc.SetEntryText(text);
    if (!app.calc.EntryConfirm(polar) || Refused()) return false;
    out = app.calc.stack.DataStack[0];
    line = app.calc.StackViewLine(0);
    return true;
  }
};

// Defined here and not in the header, because the unique_ptr can only delete an Engine whose full
// definition is visible.
ComplexCatalogue::~ComplexCatalogue() = default;

// Lays out the expected line from the part texts with the same StackLine function and width that
// the catalogue uses for its own results. The mask keeps the index into KindTag within 0 to 3
// whatever kind holds.
std::string ComplexCatalogue::Line(const std::string& re, const std::string& im, bool imValid,
                                   int32_t kind) const {
  const NumLocale& loc = engine_->app.calc.locale;
  return StackLine(re, imValid ? im : std::string(), imValid, kLineWidth, -1, loc.decimalSep) +
         KindTag[kind & 3];
}

// The closures stored here refer to the Engine on the heap, so they stay valid for as long as the
// catalogue does. They all share that one calculator, so two of them must not run at the same
// time.
ComplexCatalogue::ComplexCatalogue() : engine_(std::make_unique<Engine>()) {
  Engine& e = *engine_;
  const AngleMode deg = AngleMode::Deg, arc = AngleMode::Pi;
  // Looks the command up once, with the angle mode already set to the one it will run in, and
  // returns a closure that keeps the pointer. The operand count tells Engine::Command how many
  // cells to push.
  auto command = [&e](const char* caption, AngleMode mode, int operands, bool j = false) {
    e.app.calc.SetAngleMode(mode);
    const varnex::Command* cmd = e.app.calc.FindCommand(caption);
    return [&e, cmd, mode, operands, j](const CellArgs& a, Cell& out, std::string& line) {
      return e.Command(cmd, mode, j, a, operands, out, line);
    };
  };
  auto add = [this](std::string name,
                    std::function<bool(const CellArgs&, Cell&, std::string&)> shown,
                    std::function<bool(const CellArgs&, ComplexTruth&)> truth,
                    std::function<CellArgs(Rng&)> sample, std::vector<CellArgs> edges = {},
                    std::function<bool(const CellArgs&)> mayRefuse = nullptr) {
    // The fields are filled by position, and their order differs from the parameters of add:
    // mayRefuse and edges come before sample.
    functions_.push_back({std::move(name), std::move(shown), std::move(truth), std::move(mayRefuse),
                          std::move(edges), std::move(sample)});
  };
  const auto pair = [](Rng& r) { return RectPair(r, false); };
  const auto quotientPair = [](Rng& r) { return RectPair(r, true); };

  // ---- rectangular arithmetic ----
  add("+ (rect)", command("+", deg, 2),
      [](const CellArgs& a, ComplexTruth& t) {
        Real x(a.n.Re), y(a.t.Re), u(a.n.Im), v(a.t.Im);
        mpfr_add(t.re, x, y, MPFR_RNDN);
        mpfr_add(t.im, u, v, MPFR_RNDN);
        return true;
      },
      pair, {{K(1, 2), K(3, 0), {}}});
  add(
      "- (rect)", command("-", deg, 2),
      [](const CellArgs& a, ComplexTruth& t) {
        // The operand below is the one subtracted from, so the result is NOS - TOS.
        Real x(a.n.Re), y(a.t.Re), u(a.n.Im), v(a.t.Im);
        mpfr_sub(t.re, x, y, MPFR_RNDN);
        mpfr_sub(t.im, u, v, MPFR_RNDN);
        return true;
      },
      pair);
  // The product of two 64-bit parts fits in 128 bits, so the four products are exact and only the
  // final sum or difference is rounded. For (1.0000000001 + j)^2 the real part is therefore right
  // to all its digits: 2.0000000001E-10.
  auto product = [](const CellArgs& a, ComplexTruth& t) {
    Pair x, y, z;
    Set(x, a.n.Re, a.n.Im);
    Set(y, a.t.Re, a.t.Im);
    Mul(z, x, y);
    Into(t, z);
    return true;
  };
  add("* (rect)", command("*", deg, 2), product, pair,
      {{K(1.0000000001L, 1), K(1.0000000001L, 1), {}},
       {K(4, -5), K(2, 3), {}},
       {K(1E3000L, 1E3000L), K(1E-3000L, 1E-3000L), {}}});
  add("x\xC2\xB2 (rect, DUP *)", command("*", deg, 2), product,
      [](Rng& r) {
        Cell c = RandomRect(r);
        if (r() % 2) c.Im = Beside(r, Sign(r) * c.Re);  // re^2 - im^2 cancels
        return CellArgs{c, c, {}};
      },
      {{K(1.0000000001L, 1), K(1.0000000001L, 1), {}}});
  // NOS divided by TOS. Returning false for a divisor of 0 makes Run skip the case and not count
  // it.
  auto quotient = [](const CellArgs& a, ComplexTruth& t) {
    Pair x, y, z;
    Set(x, a.n.Re, a.n.Im);
    Set(y, a.t.Re, a.t.Im);
    if (!Div(z, x, y)) return false;
    Into(t, z);
    return true;
  };
  add("/ (rect)", command("/", deg, 2), quotient, quotientPair,
      {{K(1, -1), K(1, 1), {}},
       {K(1E3000L, 1E3000L), K(1, 0), {}},
       {K(1E-3000L, 1E-3000L), K(1, 1), {}}});
  add(
      "1/x (rect)", command("1/x", deg, 1),
      [](const CellArgs& a, ComplexTruth& t) {
        Pair one, y, z;
        Set(one, 1, 0);
        Set(y, a.t.Re, a.t.Im);
        if (!Div(z, one, y)) return false;
        Into(t, z);
        // Without an imaginary part (and j mode) the real path: Im hidden.
        t.imValid = a.t.Im != 0;
        return true;
      },
      [](Rng& r) {
        return CellArgs{RandomRect(r), {}, {}};
      },
      {{K(1E3000L, 1E3000L), {}, {}}, {K(3, 4), {}, {}}, {K(1E-4000L, 1E-4000L), {}, {}}},
      // The real path keeps its guard against a value below 1E-3000.
      [](const CellArgs& a) { return a.t.Im == 0 && std::fabs(a.t.Re) < 1E-3000L; });
  for (bool inverse : {false, true}) {
    add(
        inverse ? "/? (rect)" : "// (rect)", command(inverse ? "/?" : "//", deg, 2),
        [inverse](const CellArgs& a, ComplexTruth& t) {
          // The sum and the products must be exact before the division, since a part thousands of
          // decades below the others may be all that is left after they cancel. SpanBits therefore
          // sizes x, y and s, and p and z get three times as much.
          const mpfr_prec_t prec = SpanBits({a.n.Re, a.n.Im, a.t.Re, a.t.Im});
          Pair x(prec), y(prec), p(3 * prec), s(prec), z(3 * prec);
          Set(x, a.n.Re, a.n.Im);
          Set(y, a.t.Re, a.t.Im);
          Mul(p, x, y);
          if (inverse) {
            mpfr_sub(s.re, x.re, y.re, MPFR_RNDN);
            mpfr_sub(s.im, x.im, y.im, MPFR_RNDN);
          } else {
            mpfr_add(s.re, x.re, y.re, MPFR_RNDN);
            mpfr_add(s.im, x.im, y.im, MPFR_RNDN);
          }
          // A sum or difference of 0 has no parallel value, so the case is skipped. For j // (1 +
          // j) the quotient is (-1 + j) / (1 + 2j) = 0.2 + 0.6j.
          if (!Div(z, p, s)) return false;
          Into(t, z);
          // Two parts of 0 take the real path: Im hidden, // makes kindOdim.
          if (a.t.Im == 0 && a.n.Im == 0) {
            t.imValid = false;
            if (!inverse) t.kind = kindOdim;
          }
          return true;
        },
        [inverse](Rng& r) {
          if (r() % 8 == 0) return FarPartPair(r, inverse);
          CellArgs a = RectPair(r, false);
          // Near-equal (or near-opposite) operands: the sum or difference cancels.
          if (r() % 3 == 0) {
            // The parallel adds its operands, so NOS is put beside -TOS; the inverse subtracts
            // them, so NOS is put beside TOS. The divisor is then only a few last places wide.
            const Ext s = inverse ? 1 : -1;
            a.n = K(Beside(r, s * a.t.Re), Beside(r, s * a.t.Im));
          }
          return a;
        },
        {{K(1E2467L, 1E2467L), K(1E2467L, 2E2467L), {}},
         {K(0, 1), K(1, 1), {}},
         // A part of the numerator far below the others, the others cancelling.
         {K(-5.75E-4759L, 5), K(2, 4), {}}});
  }
  add(
      "*/ (rect)", command("*/", deg, 3),
      [](const CellArgs& a, ComplexTruth& t) {
        // NOS and the third operand are multiplied and the product divided by TOS. With all three
        // near 1E2467 the direct formula would need terms near 1E9868, far beyond the extended
        // range, although the result itself fits.
        const mpfr_prec_t prec = SpanBits({a.nn.Re, a.nn.Im, a.n.Re, a.n.Im, a.t.Re, a.t.Im});
        Pair x(prec), y(prec), d(prec), p(3 * prec), z(3 * prec);
        Set(x, a.nn.Re, a.nn.Im);
        Set(y, a.n.Re, a.n.Im);
        Set(d, a.t.Re, a.t.Im);
        Mul(p, x, y);
        if (!Div(z, p, d)) return false;
        Into(t, z);
        return true;
      },
      [](Rng& r) {
        CellArgs a = RectPair(r, false);
        a.nn = RandomRect(r);
        return a;
      },
      {{K(1, 1), K(0, 2), K(3, 0)}, {K(1E2467L, 1E2467L), K(1E2467L, 0), K(1E2467L, 1)}});
  add(
      "\xE2\x88\x9A (rect)", command("\xE2\x88\x9A", deg, 1),
      [](const CellArgs& a, ComplexTruth& t) {
        // sqrt((m + |a|) / 2), then b / 2 of it: the principal root, +j for -4.
        Real x(a.t.Re), y(a.t.Im), m, r, s;
        mpfr_hypot(m, x, y, MPFR_RNDN);
        // The origin is answered here, because r would be 0 and the division below would fail.
        if (mpfr_zero_p(m)) {
          mpfr_set_ui(t.re, 0, MPFR_RNDN);
          mpfr_set_ui(t.im, 0, MPFR_RNDN);
          return true;
        }
        // Adding |a| and not a keeps both terms positive, so nothing cancels. For 3 + 4j: m = 5, r
        // = sqrt((5 + 3) / 2) = 2, and s = 4 / 2 / 2 = 1, giving 2 + j.
        mpfr_abs(r, x, MPFR_RNDN);
        mpfr_add(r, m, r, MPFR_RNDN);
        mpfr_div_2ui(r, r, 1, MPFR_RNDN);
        mpfr_sqrt(r, r, MPFR_RNDN);
        mpfr_div(s, y, r, MPFR_RNDN);
        mpfr_div_2ui(s, s, 1, MPFR_RNDN);
        if (a.t.Re >= 0) {
          mpfr_set(t.re, r, MPFR_RNDN);
          mpfr_set(t.im, s, MPFR_RNDN);
        } else {
          // For a negative real part r and s change places, and the real part stays at or above 0.
          // -4 gives r = 2 and s = 0, hence 0 + 2j; the sign moves to the imaginary part only when
          // b is below 0, so -0 still gives +2j.
          mpfr_abs(s, s, MPFR_RNDN);
          mpfr_set(t.re, s, MPFR_RNDN);
          if (a.t.Im < 0) mpfr_neg(r, r, MPFR_RNDN);
          mpfr_set(t.im, r, MPFR_RNDN);
        }
        return true;
      },
      [](Rng& r) {
        return CellArgs{RandomRect(r), {}, {}};
      },
      {{K(-4, 0), {}, {}},
       {K(3, 4), {}, {}},
       {K(1E4932L, 1E4932L), {}, {}},
       {K(-1, 1E-30L), {}, {}}});
  // NOS is the base and TOS the exponent. An imaginary part that is not valid is read as 0,
  // whatever the cell still holds there.
  const auto power = [](const CellArgs& a, ComplexTruth& t) {
    Pair z;
    if (!PrincipalPower(z, a.n.Re, a.n.ImValid ? a.n.Im : 0, a.t.Re, a.t.ImValid ? a.t.Im : 0))
      return false;
    Into(t, z);
    return true;
  };
  add("y^x (complex)", command("y^x", deg, 2), power,
      [](Rng& r) {
        Cell n = K(Moderate(r), Moderate(r));
        Cell t = K(Sign(r) * LogUniform(r, 1E-6L, 50),
                   (r() % 4) ? Sign(r) * LogUniform(r, 1E-6L, 50) : 0);
        // One case in four gets a real part that is a multiple of 1/2, from -4 to 4, so that
        // square roots and quarter turns occur often.
        if (r() % 4 == 0) t.Re = std::nearbyint(Flat(r, -8, 8)) / 2;
        return CellArgs{t, n, {}};
      },
      {{K(0, 1), K(0, 1), {}},
       {R(0.5L), K(-1, 0), {}},
       {R(0.5L), K(-4, 0), {}},
       {K(2, 0), K(2, 3), {}}});
  add("y^x (complex to a whole power)", command("y^x", deg, 2), power,
      [](Rng& r) {
        const Cell n = (r() % 3)
                           ? K(Moderate(r), Moderate(r))
                           : K(std::nearbyint(Flat(r, -9, 9)), std::nearbyint(Flat(r, -9, 9)));
        const Ext k = std::nearbyint((r() % 4) ? Flat(r, -30, 30) : Flat(r, -3000, 3000));
        return CellArgs{R(k), n, {}};
      },
      {{R(2), K(1, 1), {}},
       {R(4), K(1, 1), {}},
       {R(-3), K(0, 2), {}},
       {R(1000), K(0.6L, 0.8L), {}}});
  add(
      "y^x (real)", command("y^x", deg, 2),
      [](const CellArgs& a, ComplexTruth& t) {
        t.imValid = false;
        // The result keeps the kind of the base, and the line must show it.
        t.kind = a.n.Kind;
        mpfr_set_ui(t.im, 0, MPFR_RNDN);
        Real y(a.n.Re), x(a.t.Re);
        // Handled apart from mpfr_pow so that a negative power of 0 is skipped as undefined and
        // not judged as an infinity; 0^0 counts as 1.
        if (a.n.Re == 0) {
          if (a.t.Re < 0) return false;
          mpfr_set_ui(t.re, a.t.Re == 0 ? 1 : 0, MPFR_RNDN);
          return true;
        }
        // A negative base has a real power only for a whole exponent.
        if (a.n.Re < 0 && std::trunc(a.t.Re) != a.t.Re) return false;
        mpfr_pow(t.re, y, x, MPFR_RNDN);
        return true;
      },
      [](Rng& r) {
        const Ext y = (r() % 4) ? LogUniform(r, 1E-30L, 1E30L) : -std::nearbyint(Flat(r, 1, 100));
        Ext x = Sign(r) * LogUniform(r, 1E-6L, 4000);
        // Rounds every exponent that goes with a negative base, since the truth would otherwise
        // reject the case, and a quarter of the others.
        if (y < 0 || r() % 4 == 0) x = std::nearbyint(x);
        return CellArgs{R(x), R(y), {}};
      },
      {{R(3000), R(2), {}}, {R(10), R(2), {}}, {R(3), R(-2), {}}, {R(16383.9L), R(2), {}}});
  for (bool inverse : {false, true}) {
    add(
        inverse ? "/? (real)" : "// (real)", command(inverse ? "/?" : "//", deg, 2),
        [inverse](const CellArgs& a, ComplexTruth& t) {
          t.imValid = false;
          // The parallel gives a result without a kind of its own, while the inverse keeps that of
          // NOS.
          t.kind = inverse ? a.n.Kind : kindOdim;
          mpfr_set_ui(t.im, 0, MPFR_RNDN);
          Real x(a.n.Re), y(a.t.Re), s;
          (inverse ? mpfr_sub : mpfr_add)(s, x, y, MPFR_RNDN);
          // Opposite (or, for the inverse, equal) operands are skipped. 15 and 10 give 150 / 25 =
          // 6 for the parallel, and with TOS 15 the inverse gives 150 / (10 - 15) = -30.
          if (mpfr_zero_p(s)) return false;
          mpfr_mul(t.re, x, y, MPFR_RNDN);
          mpfr_div(t.re, t.re, s, MPFR_RNDN);
          return true;
        },
        [inverse](Rng& r) {
          const Ext t = Part(r);
          const Ext n = (r() % 3 == 0) ? Beside(r, inverse ? t : -t) : Part(r);
          return CellArgs{R(t), R(n), {}};
        },
        {{R(15), R(10), {}}, {R(1E3000L), R(1E3000L), {}}});
  }
  add(
      "*/ (real)", command("*/", deg, 3),
      [](const CellArgs& a, ComplexTruth& t) {
        t.imValid = false;
        mpfr_set_ui(t.im, 0, MPFR_RNDN);
        if (a.t.Re == 0) return false;
        Real x(a.nn.Re), y(a.n.Re), d(a.t.Re);
        // The exponent range of MPFR takes the product even where an extended one would overflow:
        // 1E4000 * 1E4000 / 1E4000 passes through 1E8000 and still gives 1E4000.
        mpfr_mul(t.re, x, y, MPFR_RNDN);
        mpfr_div(t.re, t.re, d, MPFR_RNDN);
        return true;
      },
      [](Rng& r) {
        return CellArgs{R(Part(r)), R(Part(r)), R(Part(r))};
      },
      {{R(113), R(355), R(10)}, {R(1E4000L), R(1E4000L), R(1E4000L)}, {R(1E-201L), R(1), R(1)}});

  // ---- vectors ----
  for (bool degs : {true, false}) {
    const std::string unit = degs ? " (deg)" : " (arc)";
    const int32_t kind = degs ? kindDeg : kindPi;
    const AngleMode mode = degs ? deg : arc;
    const auto vec = [degs, kind](Rng& r) { return K(Length(r), Angle(r, degs), kind); };
    for (bool divide : {false, true}) {
      add(
          std::string(divide ? "/" : "*") + " of vectors" + unit,
          command(divide ? "/" : "*", mode, 2),
          [degs, kind, divide](const CellArgs& a, ComplexTruth& t) {
            t.kind = kind;
            Real x(a.n.Re), y(a.t.Re);
            (divide ? mpfr_div : mpfr_mul)(t.re, x, y, MPFR_RNDN);
            // Lengths multiply while angles add, and for a division they divide and subtract. 2 at
            // 170 degrees times 3 at 30 degrees has the angle 200, which reduces to -160.
            AngleSumTruth(t.im, a.n.Im, a.t.Im, divide, degs);
            return true;
          },
          [vec](Rng& r) {
            CellArgs a{vec(r), vec(r), {}};
            if (r() % 4 == 0) a.n.Im = Beside(r, -a.t.Im);  // angles that nearly cancel
            return a;
          },
          degs ? std::vector<CellArgs>{{K(1, 1E10L, kind), K(1, 1E10L, kind), {}},
                                       {K(3, 30, kind), K(2, 170, kind), {}},
                                       {K(1, 0x1p64L * 360, kind),
                                        K(1, 0x1p64L * 360 + 1, kind),
                                        {}}}
               : std::vector<CellArgs>{{K(1, 0x1p66L, kind), K(1, 0x1p66L, kind), {}},
                                       {K(1, kPi, kind), K(1, kPi, kind), {}}});
    }
    add(
        "1/x of a vector" + unit, command("1/x", mode, 1),
        [kind](const CellArgs& a, ComplexTruth& t) {
          // A vector at 0 takes the real path: its angle is hidden.
          t.kind = kind;
          t.imValid = a.t.Im != 0;
          Real x(a.t.Re), v(a.t.Im);
          mpfr_ui_div(t.re, 1, x, MPFR_RNDN);
          // The angle is negated without being reduced, so one typed beyond a half turn stays
          // beyond it.
          mpfr_neg(t.im, v, MPFR_RNDN);
          return true;
        },
        [vec](Rng& r) {
          return CellArgs{vec(r), {}, {}};
        },
        {}, [](const CellArgs& a) { return a.t.Im == 0 && a.t.Re < 1E-3000L; });
    add(
        "\xE2\x88\x9A of a vector" + unit, command("\xE2\x88\x9A", mode, 1),
        [kind](const CellArgs& a, ComplexTruth& t) {
          t.kind = kind;
          Real x(a.t.Re), v(a.t.Im);
          mpfr_sqrt(t.re, x, MPFR_RNDN);
          // The angle is halved as it stands: 400 degrees gives 200, not the 20 that reducing
          // first would give.
          mpfr_div_2ui(t.im, v, 1, MPFR_RNDN);
          return true;
        },
        [vec](Rng& r) {
          return CellArgs{vec(r), {}, {}};
        });
    add(
        "y^x of a vector" + unit, command("y^x", mode, 2),
        [degs, kind](const CellArgs& a, ComplexTruth& t) {
          t.kind = kind;
          Real r(a.n.Re), x(a.t.Re), theta(a.n.Im);
          mpfr_pow(t.re, r, x, MPFR_RNDN);
          // The principal power needs the base's angle in the half-open range before it is
          // multiplied, because whole turns matter for a fractional exponent. 400 degrees to the
          // power 0.5 is taken as 40 and gives 20, unlike the square root command.
          ReduceStrict(theta, degs);
          mpfr_mul(t.im, theta, x, MPFR_RNDN);
          // The product may leave the range again: 170 degrees cubed is 510 and reduces to 150.
          ReduceTruth(t.im, degs);
          return true;
        },
        [degs, kind](Rng& r) {
          const Cell n = K(LogUniform(r, 1E-10L, 1E10L), Angle(r, degs), kind);
          const Ext x =
              (r() % 2) ? std::nearbyint(Flat(r, -20, 20)) : Sign(r) * LogUniform(r, 1E-3L, 100);
          return CellArgs{R(x), n, {}};
        },
        {{R(2), K(3, 30, kind), {}}, {R(0.5L), K(4, degs ? 180 : kPi, kind), {}}});
    add(
        "pol" + unit, command("pol", mode, 1),
        [degs, kind](const CellArgs& a, ComplexTruth& t) {
          // The origin has no angle, so it is not judged.
          if (a.t.Re == 0 && a.t.Im == 0) return false;
          t.kind = kind;
          Real x(a.t.Re), y(a.t.Im);
          mpfr_hypot(t.re, x, y, MPFR_RNDN);
          if (a.t.Im == 0) mpfr_set_ui(y, 0, MPFR_RNDN);  // -0 is on the negative axis too
          mpfr_atan2(t.im, y, x, MPFR_RNDN);
          if (degs) RadiansToDegrees(t.im);
          return true;
        },
        [](Rng& r) {
          Cell c = RandomRect(r);
          // Puts the real part far below most imaginary parts, so the angle lies close to a
          // quarter turn.
          if (r() % 4 == 0) c.Re = Sign(r) * LogUniform(r, kMinNormal, 1E-20L);
          return CellArgs{c, {}, {}};
        },
        {{K(1E-21L, 1E-19L), {}, {}},
         {K(3, 4), {}, {}},
         {K(1E-25L, 1E-25L), {}, {}},
         {K(1E4000L, 1E4000L), {}, {}},
         {K(-1, 0), {}, {}},
         {K(-1, -0.0L), {}, {}}});
    add(
        "rect" + unit, command("rect", mode, 1),
        [degs](const CellArgs& a, ComplexTruth& t) {
          Real c, s, x(a.t.Re);
          // The cosine and sine are exact at the multiples of 90 degrees, so 5 at 90 degrees must
          // show a real part of exactly 0. In radians HalfPi is rounded, and the tiny real part it
          // leaves is what the truth expects.
          CosSin(c, s, a.t.Im, degs);
          mpfr_mul(t.re, x, c, MPFR_RNDN);
          mpfr_mul(t.im, x, s, MPFR_RNDN);
          return true;
        },
        [vec](Rng& r) {
          return CellArgs{vec(r), {}, {}};
        },
        {{K(5, degs ? 90 : HalfPi, kind), {}, {}},
         {K(5, degs ? 53.130102354155978703L : 0.5L, kind), {}, {}}});
  }
  // The angle conversions: a real angle, a vector's angle, and the unit vector.
  for (bool toArc : {true, false}) {
    const char* caption = toArc ? "\xC2\xB0>\xCF\x80" : "\xCF\x80>\xC2\xB0";
    const char* vcaption = toArc ? "\xC2\xB0>j\xCF\x80" : "\xCF\x80>j\xC2\xB0";
    auto convert = [toArc](mpfr_ptr v) {
      // Reducing before converting keeps the angle within a half turn of the source unit: 270
      // degrees becomes -90 and then about -1.5708, and 4 radians becomes about -2.2832 and then
      // about -130.82 degrees.
      ReduceTruth(v, toArc);  // from degrees when converting to radians
      if (toArc)
        DegreesToRadians(v);
      else
        RadiansToDegrees(v);
    };
    const int32_t from = toArc ? kindDeg : kindPi, to = toArc ? kindPi : kindDeg;
    add(
        std::string(caption) + " (real)", command(caption, deg, 1),
        [convert](const CellArgs& a, ComplexTruth& t) {
          t.imValid = false;
          t.kind = kindOdim;
          mpfr_set_ui(t.im, 0, MPFR_RNDN);
          Set(t.re, a.t.Re);
          convert(t.re);
          return true;
        },
        [toArc](Rng& r) {
          return CellArgs{R(Angle(r, toArc)), {}, {}};
        },
        {{R(180), {}, {}}, {R(270), {}, {}}, {R(4), {}, {}}, {R(1E4000L), {}, {}}});
    add(
        std::string(caption) + " (vector)", command(caption, deg, 1),
        [convert, to](const CellArgs& a, ComplexTruth& t) {
          t.kind = to;
          Set(t.re, a.t.Re);
          Set(t.im, a.t.Im);
          convert(t.im);
          return true;
        },
        [toArc, from](Rng& r) {
          return CellArgs{K(Length(r), Angle(r, toArc), from), {}, {}};
        },
        {{K(3.18E288L, 0, from), {}, {}}, {K(2, 45, from), {}, {}}});
    add(
        std::string(vcaption) + " (real)", command(vcaption, deg, 1),
        [convert, to](const CellArgs& a, ComplexTruth& t) {
          t.kind = to;
          // The real operand is the angle here, and the result is a vector of length 1 that points
          // along it.
          mpfr_set_ui(t.re, 1, MPFR_RNDN);
          Set(t.im, a.t.Re);
          convert(t.im);
          return true;
        },
        [toArc](Rng& r) {
          return CellArgs{R(Angle(r, toArc)), {}, {}};
        },
        {{R(90), {}, {}}});
  }
  // E-pol: a negative vector turns by half a turn.
  for (bool degs : {true, false}) {
    add(
        std::string("E-pol of a negative vector") + (degs ? " (deg)" : " (arc)"),
        [&e, degs](const CellArgs& a, Cell& out, std::string& line) {
          // Types both numbers as text, so this case passes through the reading of the entry line
          // as well as the pushing of the value.
          return e.Entry(ArgText(a.t.Re) + " j " + ArgText(a.t.Im), true,
                         degs ? AngleMode::Deg : AngleMode::Pi, out, line);
        },
        [degs](const CellArgs& a, ComplexTruth& t) {
          t.kind = degs ? kindDeg : kindPi;
          Real r(a.t.Re);
          mpfr_abs(t.re, r, MPFR_RNDN);
          // A length at or below 0 is shown as its absolute value with the angle turned by 180: -2
          // at 30 degrees becomes 2 at -150. A positive length keeps the typed angle unreduced.
          if (a.t.Re <= 0)
            TurnedTruth(t.im, a.t.Im, degs);
          else
            Set(t.im, a.t.Im);
          return true;
        },
        // The vector and the angle to be typed, as the parts of TOS.
        [degs](Rng& r) {
          Cell c = K(-Length(r), Angle(r, degs));
          if (r() % 8 == 0) c.Re = -c.Re;
          return CellArgs{c, {}, {}};
        },
        {{K(-2, 30), {}, {}},
         {K(-2, degs ? -150 : 0.5L), {}, {}},
         // Just beyond the half turn, and just within it.
         {K(-2, 4E-4951L), {}, {}},
         {K(-2, -4E-4951L), {}, {}}});
  }

  // ---- the engineering commands on complex values ----
  add(
      "\xCF\x89L (complex)", command("\xCF\x89L", deg, 2),
      [](const CellArgs& a, ComplexTruth& t) {
        // NOS is multiplied by 2 pi and by the imaginary part of TOS, while the real part of TOS
        // is passed on. For 2 + 0.1j and 50 the result is 2 + 31.4159j.
        Real f(a.n.Re), l(a.t.Im);
        Set(t.re, a.t.Re);
        mpfr_const_pi(t.im, MPFR_RNDN);
        mpfr_mul_2ui(t.im, t.im, 1, MPFR_RNDN);
        mpfr_mul(t.im, t.im, f, MPFR_RNDN);
        mpfr_mul(t.im, t.im, l, MPFR_RNDN);
        return true;
      },
      [](Rng& r) {
        Cell t = RandomRect(r);
        if (t.Im == 0) t.Im = 1;
        return CellArgs{t, R(Sign(r) * LogUniform(r, 1E-100L, 1E100L)), {}};
      },
      {{K(2, 0.1L), R(50), {}}});
  add(
      "1/\xCF\x89"
      "C (complex)",
      command("1/\xCF\x89"
              "C",
              deg, 2),
      [](const CellArgs& a, ComplexTruth& t) {
        Pair one, z, q;
        Set(one, 1, 0);
        Set(z.re, a.t.Re);
        Real f(a.n.Re), c(a.t.Im);
        // Builds re + j 2 pi f c first and then takes its reciprocal, so the two parts of the
        // result share one division by the squared length.
        mpfr_const_pi(z.im, MPFR_RNDN);
        mpfr_mul_2ui(z.im, z.im, 1, MPFR_RNDN);
        mpfr_mul(z.im, z.im, f, MPFR_RNDN);
        mpfr_mul(z.im, z.im, c, MPFR_RNDN);
        if (!Div(q, one, z)) return false;
        Into(t, q);
        return true;
      },
      [](Rng& r) {
        Cell t = RandomRect(r);
        if (t.Im == 0) t.Im = 1E-6L;
        return CellArgs{t, R(Sign(r) * LogUniform(r, 1E-100L, 1E100L)), {}};
      },
      {{K(1E-600L, 1E-600L), R(1), {}}, {K(3, 4), R(1), {}}});

  // ---- the entry line ----
  add(
      "REG() of a complex register",
      [&e](const CellArgs& a, Cell& out, std::string& line) {
        Calculator& c = e.app.calc;
        // Overwrites register 5 for each case and reads it back through an expression, where a
        // complex register counts as its absolute value: 3 + 4j must give 5.
        c.regs.SetCell(5, a.t);
        const EvalResult r = EvalExpression("REG(5)", c.Eval());
        if (!r.message.empty()) return false;
        out = R(r.value);
        line = StackLine(CellPartText(out, false, c.numFormat, c.locale), "", false, kLineWidth, -1,
                         c.locale.decimalSep);
        return true;
      },
      [](const CellArgs& a, ComplexTruth& t) {
        t.imValid = false;
        t.kind = kindOdim;
        mpfr_set_ui(t.im, 0, MPFR_RNDN);
        Real x(a.t.Re), y(a.t.Im);
        mpfr_hypot(t.re, x, y, MPFR_RNDN);
        return true;
      },
      [](Rng& r) {
        return CellArgs{RandomRect(r), {}, {}};
      },
      {{K(3, 4), {}, {}}, {K(1E4932L, 1E4932L), {}, {}}});
  for (bool imag : {true, false}) {
    for (bool degs : {true, false}) {
      const std::string op = imag ? " IMAG " : " REAL ";
      add(
          std::string(imag ? "IMAG" : "REAL") + (degs ? " (deg)" : " (arc)"),
          [&e, op, degs](const CellArgs& a, Cell& out, std::string& line) {
            Calculator& c = e.app.calc;
            // This path does not go through Prepare, so it has to set the angle mode itself;
            // otherwise it would inherit the mode of whatever ran before.
            c.SetAngleMode(degs ? AngleMode::Deg : AngleMode::Pi);
            const EvalResult r = EvalExpression(ArgText(a.t.Re) + op + ArgText(a.t.Im), c.Eval());
            if (!r.message.empty()) return false;
            out = R(r.value);
            line = StackLine(CellPartText(out, false, c.numFormat, c.locale), "", false, kLineWidth,
                             -1, c.locale.decimalSep);
            return true;
          },
          [imag, degs](const CellArgs& a, ComplexTruth& t) {
            t.imValid = false;
            t.kind = kindOdim;
            mpfr_set_ui(t.im, 0, MPFR_RNDN);
            Real c, s, l(a.t.Re);
            CosSin(c, s, a.t.Im, degs);
            // The left number is the length and the right one the angle: with 2 and 60 degrees
            // IMAG gives 2 sin 60, about 1.732, and REAL gives 2 cos 60 = 1.
            mpfr_mul(t.re, l, imag ? s : c, MPFR_RNDN);
            return true;
          },
          [degs](Rng& r) {
            return CellArgs{K(Part(r), Angle(r, degs)), {}, {}};
          },
          {{K(2, degs ? 60 : 1, kindKart), {}, {}}, {K(2, degs ? 90 : kPi, kindKart), {}, {}}});
    }
  }
}

ComplexTally Run(const ComplexCatalogue& catalogue, const ComplexFunction& f, long count) {
  ComplexTally tally;
  // Seeds from the function's name, so each function gets its own sequence, and it repeats from
  // run to run with the same standard library, independent of which other functions ran before.
  Rng rng(std::hash<std::string>{}(f.name));
  const NumFormatSettings format{};
  auto one = [&](const CellArgs& a) {
    ComplexTruth truth;
    if (!f.truth(a, truth)) return;  // not defined there
    ++tally.tried;
    Cell shown;
    std::string line;
    const bool ok = f.shown(a, shown, line);
    // A hidden imaginary part does not count here, so only the parts that would be displayed can
    // put a result beyond the range.
    const bool beyond = BeyondExtended(truth.re) || (truth.imValid && BeyondExtended(truth.im));
    std::string failure;
    if (!ok) {
      // A refusal is right when the true result does not fit the extended range, or when the
      // function declares one acceptable for these arguments. Showing a value for a result beyond
      // the range is a failure in turn.
      if (!beyond && !(f.mayRefuse && f.mayRefuse(a))) failure = "refused";
    } else if (beyond) {
      failure = "shown " + line + " beyond the range";
    } else {
      const PartVerdict re = JudgePart(shown.Re, truth.re, format);
      tally.maxUlpRe = std::max(tally.maxUlpRe, re.ulps);
      PartVerdict im;
      if (truth.imValid) {
        im = JudgePart(shown.Im, truth.im, format);
        tally.maxUlpIm = std::max(tally.maxUlpIm, im.ulps);
      }
      // Counts cases and not parts: one with both parts wrong adds 1.
      if (re.wrong || im.wrong) ++tally.wrongParts;
      const std::string want = catalogue.Line(re.text, im.text, truth.imValid, truth.kind);
      // The text alone is not enough; the cell must also carry the right flag and kind, since
      // later commands work from those and not from the line.
      if (line != want || shown.ImValid != truth.imValid || shown.Kind != truth.kind)
        failure = "shown \"" + line + "\", true \"" + want + "\"";
      else if (re.wrong || im.wrong)
        failure = "part texts: re " + re.text + ", im " + im.text;
    }
    if (failure.empty()) return;
    // A wrong part whose line still matches counts in wrongParts alone. The two are told apart by
    // the first words of the message, so the text built above and this prefix must change
    // together.
    if (failure.rfind("part texts", 0) != 0) ++tally.wrongLines;
    // Keeps the first five failures as readable examples; the counters go on counting after that.
    if (tally.examples.size() < 5) {
      std::string arg = "TOS " + ArgText(a.t.Re) + (a.t.ImValid ? " j" + ArgText(a.t.Im) : "");
      if (a.n.ReValid)
        arg += ", NOS " + ArgText(a.n.Re) + (a.n.ImValid ? " j" + ArgText(a.n.Im) : "");
      if (a.nn.ReValid)
        arg += ", third " + ArgText(a.nn.Re) + (a.nn.ImValid ? " j" + ArgText(a.nn.Im) : "");
      tally.examples.push_back(f.name + " of " + arg + ": " + failure);
    }
  };
  // The edge cases draw nothing from the generator, so adding or removing one leaves the random
  // cases after it unchanged.
  for (const CellArgs& a : f.edges) one(a);
  for (long i = 0; i < count; ++i) one(f.sample(rng));
  return tally;
}

}  // namespace varnex::accuracy
