// The one value record of the calculator: a real, a rectangular complex
// value or a polar vector, read according to its Kind.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

static_assert(LDBL_MANT_DIG == 64, "Varnex needs the 80-bit extended long double");

namespace varnex {

using Ext = long double;

enum CellKind : int32_t { kindOdim = 0, kindKart = 1, kindDeg = 2, kindPi = 3 };

struct Cell {
  Ext Re = 0;
  Ext Im = 0;
  bool ReValid = false;
  bool ImValid = false;
  int32_t Kind = kindOdim;
};

// Display tags appended behind a cell's line, indexed by Kind.
extern const char* const KindTag[4];

// A fresh real value 0: ReValid set, no imaginary part, kindOdim.
inline Cell CellInit() {
  Cell c;
  c.ReValid = true;
  return c;
}

// A real value v, otherwise as CellInit.
inline Cell RealCell(Ext v) {
  Cell c = CellInit();
  c.Re = v;
  return c;
}
// Im when ImValid, else 0 (Im is not looked at then).
inline Ext CellImOrZero(const Cell& c) { return c.ImValid ? c.Im : 0.0L; }
// Rectangular sum and product; the operands' Kind is ignored.
Cell CellAdd(const Cell& a, const Cell& b);
Cell CellMul(const Cell& a, const Cell& b);
// A cell copied member by member. A block copy of a value that the x87 unit
// has just stored waits for the store to retire; hot paths use this.
inline void CellCopy(Cell& to, const Cell& from) {
  to.Re = from.Re;
  to.Im = from.Im;
  to.ReValid = from.ReValid;
  to.ImValid = from.ImValid;
  to.Kind = from.Kind;
}
// A cell copied as one block of all its bytes, padding included. Where a
// copy follows another closely, copies of the same width let the processor
// pass the stored bytes straight on to the load.
inline void CellBlockCopy(Cell& to, const Cell& from) { std::memcpy(&to, &from, sizeof(Cell)); }
// The ten bytes of an extended value as integers: compared and stored
// without the x87 unit, whose loads and stores of the 80-bit format are slow.
struct ExtBits {
  uint64_t mantissa = 0;
  uint16_t exponent = 0;  // and sign
  bool operator==(const ExtBits&) const = default;
};
inline ExtBits BitsOf(const Ext& v) {
  ExtBits b;
  std::memcpy(&b.mantissa, &v, 8);
  std::memcpy(&b.exponent, reinterpret_cast<const char*>(&v) + 8, 2);
  return b;
}
// The bits of v as an extended value, exactly (every 64-bit integer is one).
inline ExtBits BitsOfInt(int64_t v) {
  ExtBits b;
  if (v == 0) return b;
  const uint64_t a = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  const int shift = __builtin_clzll(a);
  b.mantissa = a << shift;
  b.exponent = static_cast<uint16_t>((16383 + 63 - shift) | (v < 0 ? 0x8000 : 0));
  return b;
}
// to = the value of b, stored without the x87 unit as one 16-byte block (the
// padding bytes become 0), which a block copy of the cell reads back whole.
inline void StoreBits(Ext& to, ExtBits b) {
  using Block = uint64_t __attribute__((vector_size(16)));
  const Block block = {b.mantissa, b.exponent};
  static_assert(sizeof block == sizeof(Ext));
  std::memcpy(&to, &block, sizeof block);
}
// An emptied slot: numbers 0, both flags false, Kind kept.
inline void CellClear(Cell& c) {
  c.Re = 0;
  c.Im = 0;
  c.ReValid = false;
  c.ImValid = false;
}
inline bool CellIsPolar(const Cell& c) { return c.Kind == kindDeg || c.Kind == kindPi; }

}  // namespace varnex
