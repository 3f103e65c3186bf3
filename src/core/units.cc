/*
 * Defines the calculator's constants, several of them from exact 80-bit patterns so that no
 * decimal literal is rounded on the way. HalfPi and DegToRad are computed from kPi and must stay
 * below it.
 */
#include "core/units.h"

#include <cstring>

namespace varnex {

Ext ExtFromBits(uint64_t significand, uint16_t biasedExponent, bool negative) {
  // Zeroed so that the padding after the ten value bytes is defined.
  unsigned char bytes[sizeof(Ext)] = {};
  std::memcpy(bytes, &significand, 8);
  const uint16_t top = static_cast<uint16_t>(biasedExponent | (negative ? 0x8000u : 0u));
  std::memcpy(bytes + 8, &top, 2);
  Ext v;
  std::memcpy(&v, bytes, sizeof(Ext));
  return v;
}

const Ext kPi = ExtFromBits(0xC90FDAA22168C235ull, 0x4000);
const Ext HalfPi = kPi * 0.5L;
const Ext DegToRad = kPi / 180.0L;
const Ext Sqrt2 = ExtFromBits(0xB504F333F9DE6484ull, 0x3FFF);
const Ext kLn2 = ExtFromBits(0xB17217F7D1CF79ACull, 0x3FFE);
const Ext kLn10 = ExtFromBits(0x935D8DDDAAA8AC17ull, 0x4000);
const Ext kLog2 = ExtFromBits(0x9A209A84FBCFF799ull, 0x3FFD);
const Ext kRt3 = ExtFromBits(0xDDB3D742C265539Eull, 0x3FFF);
const Ext kCal = 4.18684L;
const Ext kLightSpeed = 299792458.0L;

}  // namespace varnex
