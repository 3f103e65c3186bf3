/*
 * Adds the bit operation commands to the calculator. Each row of the constructor's table pairs a
 * key with a stack function; that function reads its operands through BitOperand, works on their
 * uint64_t patterns and returns the result as a signed integer cell. An operand that is no 64-bit
 * integer gives a failed Outcome with a message instead.
 */
#include "bits/bit_keys.h"

#include <cmath>

namespace varnex {

namespace {

constexpr const char* kNotAnInteger =
    "NOS and TOS must be integers of 64 bits (-2^63..2^63-1, no imaginary part)";
constexpr const char* kTosNotAnInteger =
    "TOS must be an integer of 64 bits (-2^63..2^63-1, no imaginary part)";
constexpr const char* kNegativeShift = "a shift by a negative count of bits";

Cell IntegerCell(int64_t v) {
  Cell r = CellInit();
  r.Re = static_cast<Ext>(v);
  return r;
}

// Two's complement: the bits of an unsigned result read as signed.
int64_t Signed(uint64_t u) { return static_cast<int64_t>(u); }

// The operation is a template argument, so each instance is an ordinary function that a table row
// can name.
template <uint64_t (*Op)(uint64_t, uint64_t)>
Outcome Binary(const Operands& o) {
  const auto a = BitOperand(o.n), b = BitOperand(o.t);
  if (!a || !b) return Outcome::Fail(kNotAnInteger);
  return Outcome::Of(IntegerCell(Signed(Op(static_cast<uint64_t>(*a), static_cast<uint64_t>(*b)))));
}

uint64_t And(uint64_t a, uint64_t b) { return a & b; }
uint64_t Or(uint64_t a, uint64_t b) { return a | b; }
uint64_t Xor(uint64_t a, uint64_t b) { return a ^ b; }
// Logical shifts: 64 places or more leave no bit.
uint64_t Left(uint64_t a, uint64_t n) { return n >= 64 ? 0 : a << n; }
// Because the pattern is unsigned, -1 shifted right by 1 gives 2^63-1 and not -1. The test for 64
// is needed since C++ leaves a shift by the full width or more undefined.
uint64_t Right(uint64_t a, uint64_t n) { return n >= 64 ? 0 : a >> n; }

template <uint64_t (*Op)(uint64_t, uint64_t)>
Outcome Shift(const Operands& o) {
  const auto a = BitOperand(o.n), n = BitOperand(o.t);
  if (!a || !n) return Outcome::Fail(kNotAnInteger);
  // Must come before the cast: -1 would turn into 2^64-1 and pass as a huge shift that yields 0.
  if (*n < 0) return Outcome::Fail(kNegativeShift);
  return Outcome::Of(IntegerCell(Signed(Op(static_cast<uint64_t>(*a), static_cast<uint64_t>(*n)))));
}

// Reads TOS alone, hence its own message. In two's complement the result is -v-1: 5 gives -6.
Outcome Not(const Operands& o) {
  const auto a = BitOperand(o.t);
  if (!a) return Outcome::Fail(kTosNotAnInteger);
  return Outcome::Of(IntegerCell(Signed(~static_cast<uint64_t>(*a))));
}

}  // namespace

std::optional<int64_t> BitOperand(const Cell& c) {
  // 2^63 is a power of two and so exact in binary floating point; the upper bound is therefore
  // tested with < against it rather than with <= against 2^63-1.
  constexpr Ext kTwo63 = 9223372036854775808.0L;
  // Values marked as degrees or multiples of pi are refused even when the number stored is whole.
  if (CellImOrZero(c) != 0 || c.Kind == kindDeg || c.Kind == kindPi) return std::nullopt;
  const Ext v = c.Re;
  // Written as a negated range so that NaN, which fails every comparison, is refused too. The
  // range is settled before the cast below, which is undefined for values out of range; the trunc
  // test refuses fractions such as 2.5.
  if (!(v >= -kTwo63 && v < kTwo63) || v != std::trunc(v)) return std::nullopt;
  return static_cast<int64_t>(v);
}

BitKeys::BitKeys(Calculator& c) {
  struct Row {
    const char* component;
    const char* caption;
    StackFn fn;
    Effect effect;
    const char* hint;
  };
  const Row rows[] = {
      {"BITANDbutton", "and", Binary<And>, Effect::DropOne, "NOS and TOS, bit by bit"},
      {"BITORbutton", "or", Binary<Or>, Effect::DropOne, "NOS or TOS, bit by bit"},
      {"BITXORbutton", "xor", Binary<Xor>, Effect::DropOne, "NOS exclusive or TOS, bit by bit"},
      {"BITNOTbutton", "not", Not, Effect::ReplaceTos, "every bit of TOS inverted"},
      {"BITSHLbutton", "<<", Shift<Left>, Effect::DropOne, "NOS shifted left by TOS bits"},
      {"BITSHRbutton", ">>", Shift<Right>, Effect::DropOne,
       "NOS shifted right by TOS bits, zeros shifted in"},
  };
  for (const Row& r : rows)
    c.AddCommand({.component = r.component,
                  .group = 6,
                  .caption = r.caption,
                  .panel = kBitsPanel,
                  .hint = r.hint,
                  .fn = r.fn,
                  .effect = r.effect,
                  .jRefused = true,
                  // Called before the backup, which is then taken only for a result.
                  .callAt = Stage::AfterRecord,
                  .backup = true,
                  .echo = Echo::Yes});
  AddSeriesKeys(c);
}

}  // namespace varnex
