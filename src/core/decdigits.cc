#include "core/decdigits.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace varnex {

static_assert(LDBL_MANT_DIG == 64, "the 80-bit extended type");

namespace {

using u128 = unsigned __int128;

constexpr uint64_t kTen19 = 10000000000000000000ull;
constexpr uint64_t kFive27 = 7450580596923828125ull;  // the largest power of 5 in 64 bits

constexpr uint64_t Pow5(int k) {
  uint64_t p = 1;
  while (k-- > 0) p *= 5;
  return p;
}

// An unsigned integer of up to 17,400 bits in 64-bit limbs, least significant
// first, on the stack: enough for the significand times 2^16384 or 10^4970.
class Big {
 public:
  explicit Big(uint64_t v) : n_(v ? 1 : 0) { limb_[0] = v; }

  int Size() const { return n_; }
  uint64_t Limb(int i) const { return limb_[i]; }
  u128 Low128() const {
    return n_ == 0 ? 0 : n_ == 1 ? limb_[0] : (static_cast<u128>(limb_[1]) << 64) | limb_[0];
  }

  void MulSmall(uint64_t f) {
    uint64_t carry = 0;
    for (int i = 0; i < n_; ++i) {
      const u128 p = static_cast<u128>(limb_[i]) * f + carry;
      limb_[i] = static_cast<uint64_t>(p);
      carry = static_cast<uint64_t>(p >> 64);
    }
    if (carry) limb_[n_++] = carry;
  }
  // Floor division; returns the remainder.
  uint64_t DivSmall(uint64_t d) {
    uint64_t rem = 0;
    for (int i = n_; i-- > 0;) {
      const u128 cur = (static_cast<u128>(rem) << 64) | limb_[i];
      limb_[i] = static_cast<uint64_t>(cur / d);
      rem = static_cast<uint64_t>(cur % d);
    }
    Trim();
    return rem;
  }
  void ShiftLeft(int bits) {
    if (n_ == 0 || bits <= 0) return;
    const int words = bits / 64, b = bits % 64;
    limb_[n_ + words] = 0;
    for (int i = n_ - 1; i >= 0; --i) {
      limb_[i + words + 1] |= b ? limb_[i] >> (64 - b) : 0;
      limb_[i + words] = limb_[i] << b;
    }
    std::fill(limb_, limb_ + words, 0);
    n_ += words + 1;
    Trim();
  }
  int BitLength() const {
    return n_ == 0 ? 0 : 64 * (n_ - 1) + (64 - __builtin_clzll(limb_[n_ - 1]));
  }
  // -1, 0, 1 as *this is less than, equal to, greater than o.
  int Compare(const Big& o) const {
    if (n_ != o.n_) return n_ < o.n_ ? -1 : 1;
    for (int i = n_; i-- > 0;)
      if (limb_[i] != o.limb_[i]) return limb_[i] < o.limb_[i] ? -1 : 1;
    return 0;
  }
  // *this -= o, for o <= *this.
  void Sub(const Big& o) {
    uint64_t borrow = 0;
    for (int i = 0; i < n_; ++i) {
      const uint64_t b = i < o.n_ ? o.limb_[i] : 0;
      const uint64_t d = limb_[i] - b - borrow;
      borrow = (limb_[i] < b || (limb_[i] == b && borrow)) ? 1 : 0;
      limb_[i] = d;
    }
    Trim();
  }
  void ShiftRight(int bits) {
    if (bits <= 0) return;
    const int words = bits / 64, b = bits % 64;
    if (words >= n_) {
      n_ = 0;
      return;
    }
    for (int i = 0; i + words < n_; ++i) {
      const uint64_t lo = limb_[i + words] >> b;
      const uint64_t hi = (b && i + words + 1 < n_) ? limb_[i + words + 1] << (64 - b) : 0;
      limb_[i] = lo | hi;
    }
    n_ -= words;
    Trim();
  }

 private:
  void Trim() {
    while (n_ > 0 && limb_[n_ - 1] == 0) --n_;
  }

  static constexpr int kLimbs = 272;
  uint64_t limb_[kLimbs + 2];
  int n_;
};

// a = m x 2^e with m < 2^64, exactly.
struct Binary {
  uint64_t m;
  int e;
};

// a > 0, finite. The extended format keeps its 64-bit significand, integer
// bit included, in the low eight bytes and the biased exponent above them.
Binary Decompose(Ext a) {
  static_assert(std::endian::native == std::endian::little, "the x87 extended layout");
  unsigned char bytes[sizeof(Ext)];
  std::memcpy(bytes, &a, sizeof bytes);
  uint64_t m;
  uint16_t exponent;
  std::memcpy(&m, bytes, sizeof m);
  std::memcpy(&exponent, bytes + 8, sizeof exponent);
  exponent &= 0x7FFF;
  int e = (exponent == 0 ? 1 : exponent) - 16383 - 63;
  // Denormals: bring the top bit up, so that floor(log2 a) = e + 63.
  const int lead = __builtin_clzll(m);
  return {m << lead, e - lead};
}

// floor(m x 2^e x 10^k) for k >= 0, exactly: 10^k = 5^k x 2^k, so the
// powers of two join the shift and the product grows by 5s only.
Big Scaled(Binary b, int k) {
  Big q(b.m);
  b.e += k;
  for (; k >= 27; k -= 27) q.MulSmall(kFive27);
  if (k > 0) q.MulSmall(Pow5(k));
  if (b.e > 0) q.ShiftLeft(b.e);
  if (b.e < 0) q.ShiftRight(-b.e);
  return q;
}

// floor(m x 2^e / 10^j) for j > 0 and a quotient below 2^100. 10^j = 2^j x 5^j:
// the division by 5^j runs bit by bit over the few bits of the quotient,
// cheaper than thousands of digits divided off by tens.
u128 DividedByPow10(Binary b, int j) {
  Big num(b.m), den(1);
  for (int k = j; k > 0; k -= 27) den.MulSmall(k >= 27 ? kFive27 : Pow5(k));
  if (b.e >= j) {
    num.ShiftLeft(b.e - j);
  } else {
    den.ShiftLeft(j - b.e);
  }
  const int t = num.BitLength() - den.BitLength();
  if (t < 0) return 0;
  den.ShiftLeft(t);
  u128 q = 0;
  for (int i = t; i >= 0; --i) {
    if (num.Compare(den) >= 0) {
      num.Sub(den);
      q |= static_cast<u128>(1) << i;
    }
    den.ShiftRight(1);
  }
  return q;
}

// Decimal digits of v, most significant first, into buf (at least 39 chars);
// returns their count (v = 0 gives "0").
int U128Digits(u128 v, char* buf) {
  char tmp[40];
  int n = 0;
  do {
    tmp[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  } while (v);
  for (int i = 0; i < n; ++i) buf[i] = tmp[n - 1 - i];
  return n;
}

// Appends the digits of q to out.
void AppendDigits(const Big& q, std::string& out) {
  if (q.Size() <= 2) {
    char buf[40];
    out.append(buf, static_cast<std::size_t>(U128Digits(q.Low128(), buf)));
    return;
  }
  // Thousands of digits: chunks of 19 from the low end.
  Big rest = q;
  std::string chunks;
  while (rest.Size() > 0) {
    uint64_t c = rest.DivSmall(kTen19);
    for (int i = 0; i < 19; ++i, c /= 10) chunks += static_cast<char>('0' + c % 10);
  }
  while (chunks.size() > 1 && chunks.back() == '0') chunks.pop_back();
  out.append(chunks.rbegin(), chunks.rend());
}

}  // namespace

namespace {

constexpr u128 Pow10Wide(int k) {
  u128 p = 1;
  while (k-- > 0) p *= 10;
  return p;
}

struct WideDigits {
  u128 digits = 0;
  int exp = 0;
};

// a (finite, > 0) rounded to n significant digits, n in 1..21: n + 1 digits
// stay below 2^74, well inside the 128 bits the scaling keeps.
WideDigits SciRoundWide(Ext a, int n) {
  const Binary b = Decompose(a);
  // floor(log2 a) = e + 63 (m has its top bit set); the decimal exponent is
  // this estimate or one more.
  // floor(L x log10 2) in integers: exact over the whole range (checked for |L| < 17000).
  int exp = static_cast<int>((static_cast<int64_t>(b.e + 63) * 1292913986) >> 32);
  // One digit beyond n, truncated, decides the rounding: half away from zero.
  const int k = n - exp;
  u128 wide = k >= 0 ? Scaled(b, k).Low128() : DividedByPow10(b, -k);
  if (wide >= Pow10Wide(n + 1)) {
    wide /= 10;
    ++exp;
  }
  const bool up = wide % 10 >= 5;
  wide = wide / 10 + (up ? 1 : 0);
  if (wide == Pow10Wide(n)) {
    wide /= 10;
    ++exp;
  }
  return {wide, exp};
}

}  // namespace

SciDigits SciRound(Ext a, int n) {
  SciDigits s;
  if (!(a > 0)) return s;
  const WideDigits w = SciRoundWide(a, std::clamp(n, 1, 18));
  s.digits = static_cast<uint64_t>(w.digits);
  s.exp = w.exp;
  return s;
}

int SciDigitText(Ext a, int n, char* buf) {
  n = std::clamp(n, 1, kSciDigitsMax);
  const WideDigits w = a > 0 ? SciRoundWide(a, n) : WideDigits{};
  u128 v = w.digits;
  for (int i = n; i-- > 0; v /= 10) buf[i] = static_cast<char>('0' + static_cast<int>(v % 10));
  return w.exp;
}

std::size_t FixedRound(Ext a, int d, std::string& out) {
  d = std::clamp(d, 0, 18);
  const std::size_t start = out.size();
  if (a > 0) {
    AppendDigits(Scaled(Decompose(a), d + 1), out);
  } else {
    out += '0';
  }
  // At least one integer digit, d decimals and the rounding digit.
  const std::size_t want = static_cast<std::size_t>(d) + 2;
  if (out.size() - start < want) out.insert(start, want - (out.size() - start), '0');
  const bool up = out.back() >= '5';
  out.pop_back();
  if (up) {
    std::size_t i = out.size();
    while (i > start && out[i - 1] == '9') out[--i] = '0';
    if (i > start) {
      ++out[i - 1];
    } else {
      out.insert(start, 1, '1');
    }
  }
  return out.size() - start - static_cast<std::size_t>(d);
}

bool ShortDecimal(std::string_view text, Ext& value) {
  // 10^0 .. 10^27, each exact in 64 bits of significand (5^27 < 2^63).
  static constexpr Ext kExact[28] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                     1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                     1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                                     1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
  std::size_t i = 0;
  const std::size_t n = text.size();
  uint64_t digits = 0;
  int significant = 0, mantissa = 0, scale = 0;
  // Zeros after the point wait until a digit follows them: trailing zeros,
  // as a full-precision text of a round value has, change nothing.
  int zeros = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char ch = text[i];
    if (ch == '.' && !point) {
      point = true;
      continue;
    }
    if (ch < '0' || ch > '9') break;
    ++mantissa;
    if (digits == 0 && ch == '0') {
      if (point) --scale;
      continue;
    }
    if (point && ch == '0') {
      ++zeros;
      continue;
    }
    for (; zeros > 0; --zeros) {
      if (++significant > 19) return false;
      digits *= 10;
      --scale;
    }
    if (++significant > 19) return false;
    digits = digits * 10 + static_cast<uint64_t>(ch - '0');
    if (point) --scale;
  }
  if (mantissa == 0) return false;
  if (i < n) {
    if (text[i] != 'E' && text[i] != 'e') return false;
    ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == n) return false;
    int e = 0;
    for (; i < n; ++i) {
      if (text[i] < '0' || text[i] > '9' || e > 10000) return false;
      e = e * 10 + (text[i] - '0');
    }
    scale += negative ? -e : e;
  }
  if (digits == 0) {
    value = 0;
    return true;
  }
  if (scale < -27 || scale > 27) return false;
  // Both operands are exact: the one operation rounds once, to nearest.
  const Ext d = static_cast<Ext>(digits);
  value = scale >= 0 ? d * kExact[scale] : d / kExact[-scale];
  return true;
}

}  // namespace varnex
