// The 113-bit sine and cosine behind SinUnit and CosUnit, for the results
// that multiply them before they round (rectangular parts of a vector).
#pragma once

#include "core/cell.h"
#include "core/quad.h"

namespace varnex {

// Angles as SinUnit takes them: exact reduction modulo 360 in degrees.
void SinCosQuad(Ext x, Ext angleFactor, Quad& s, Quad& c);

}  // namespace varnex
