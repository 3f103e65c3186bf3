// Fixed constants of the calculator, with the bit patterns it relies on.
#pragma once

#include <cstdint>

#include "core/cell.h"

namespace varnex {

// Builds an 80-bit value from its 64-bit significand and biased exponent.
Ext ExtFromBits(uint64_t significand, uint16_t biasedExponent, bool negative = false);

// pi with the processor's 64-bit significand (C90FDAA22168C235, exponent 4000).
extern const Ext kPi;
extern const Ext HalfPi;       // pi * 0.5
extern const Ext DegToRad;     // pi / 180
extern const Ext Sqrt2;        // B504F333F9DE6484, exponent 3FFF
extern const Ext kLn2;         // B17217F7D1CF79AC, 3FFE
extern const Ext kLn10;        // 935D8DDDAAA8AC17, 4000
extern const Ext kLog2;        // 9A209A84FBCFF799, 3FFD
extern const Ext kRt3;         // DDB3D742C265539E, 3FFF
extern const Ext kCal;         // 4.18684 nearest
extern const Ext kLightSpeed;  // 299792458

// True when the value is neither a NaN nor an infinity.
inline bool IsFinite(Ext v) { return v - v == 0; }

}  // namespace varnex
