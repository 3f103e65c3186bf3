#include "eval/tiny_decimal.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace varnex {

namespace {

// Smallest subnormal: 2^-16445.
constexpr int kSubnormalShift = 16445;

// Unsigned integer of any size, 32-bit limbs, least significant first.
using Big = std::vector<uint32_t>;

void Trim(Big& a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

void MulSmall(Big& a, uint32_t m, uint32_t add = 0) {
  uint64_t carry = add;
  for (uint32_t& limb : a) {
    const uint64_t v = static_cast<uint64_t>(limb) * m + carry;
    limb = static_cast<uint32_t>(v);
    carry = v >> 32;
  }
  if (carry) a.push_back(static_cast<uint32_t>(carry));
}

Big ShiftLeft(const Big& a, int bits) {
  if (a.empty()) return a;
  Big r(static_cast<std::size_t>(bits / 32), 0);
  const int s = bits % 32;
  uint32_t carry = 0;
  for (uint32_t limb : a) {
    r.push_back(s ? (limb << s) | carry : limb);
    carry = s ? limb >> (32 - s) : 0;
  }
  if (carry) r.push_back(carry);
  return r;
}

int Compare(const Big& a, const Big& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// a -= b, with a >= b.
void Subtract(Big& a, const Big& b) {
  int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int64_t v = static_cast<int64_t>(a[i]) - borrow - (i < b.size() ? b[i] : 0);
    borrow = v < 0;
    a[i] = static_cast<uint32_t>(v + (borrow << 32));
  }
  Trim(a);
}

}  // namespace

Ext TinyDecimalValue(std::string_view num) {
  // Digits as one integer M, and the power of ten that scales it.
  Big m;
  long exp10 = 0;
  long digits = 0;  // significant digits taken into M
  bool fraction = false;
  std::size_t i = 0;
  for (; i < num.size() && num[i] != 'E' && num[i] != 'e'; ++i) {
    const char ch = num[i];
    if (ch == '.') {
      fraction = true;
      continue;
    }
    if (ch < '0' || ch > '9') return 0;
    if (fraction) --exp10;
    if (m.empty() && ch == '0') continue;
    if (m.empty()) m.push_back(0);
    MulSmall(m, 10, static_cast<uint32_t>(ch - '0'));
    ++digits;
  }
  if (i < num.size()) {
    ++i;
    bool negative = false;
    if (i < num.size() && (num[i] == '+' || num[i] == '-')) negative = num[i++] == '-';
    long e = 0;
    for (; i < num.size() && num[i] >= '0' && num[i] <= '9'; ++i) {
      if (e < 100000) e = e * 10 + (num[i] - '0');
    }
    exp10 += negative ? -e : e;
  }
  Trim(m);
  // Below 1E-4952 even the largest mantissa rounds to 0.
  if (m.empty() || digits + exp10 < -4952) return 0;
  // Only texts below the normal range come here, so the power is negative.
  if (exp10 >= 0) return 0;
  const long k = -exp10;  // value = M / 10^k = M * 2^16445 / (5^k 2^k) subnormal units
  if (k > kSubnormalShift) return 0;
  Big a = ShiftLeft(m, static_cast<int>(kSubnormalShift - k));
  Big b{1};
  for (long j = 0; j < k; ++j) MulSmall(b, 5);
  // Quotient bit by bit; it is below 2^64 for any text below the normal range.
  uint64_t q = 0;
  for (int bit = 64; bit >= 0; --bit) {
    const Big shifted = ShiftLeft(b, bit);
    if (Compare(a, shifted) >= 0) {
      if (bit == 64) return 0;  // not a subnormal after all: leave it to the caller
      Subtract(a, shifted);
      q |= uint64_t{1} << bit;
    }
  }
  // Round to nearest, ties to even: compare twice the remainder with b.
  const int half = Compare(ShiftLeft(a, 1), b);
  if (half > 0 || (half == 0 && (q & 1))) ++q;
  return std::ldexp(static_cast<Ext>(q), -kSubnormalShift);
}

}  // namespace varnex
