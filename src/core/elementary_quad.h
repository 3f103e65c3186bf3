// The 113-bit sine and cosine behind SinUnit and CosUnit, for the results
// that multiply them before they round (rectangular parts of a vector).
#pragma once

#include "core/cell.h"
#include "core/quad.h"

namespace varnex {

// Angles as SinUnit takes them: exact reduction modulo 360 in degrees.
void SinCosQuad(Ext x, Ext angleFactor, Quad& s, Quad& c);

// The sine and cosine of r + k quarter turns (k = 0..3) from those of r:
// exact, as the reduction leaves r small.
inline void TurnByQuarters(int k, Quad rs, Quad rc, Quad& s, Quad& c) {
  switch (k) {
    case 0:
      s = rs, c = rc;
      break;
    case 1:
      s = rc, c = -rs;
      break;
    case 2:
      s = -rs, c = -rc;
      break;
    default:
      s = -rc, c = rs;
      break;
  }
}

}  // namespace varnex
