/*
 * Rectangular sum and product of cells, both built by Combined, which sets flags and Kind.
 */
#include "core/cell.h"

namespace varnex {

const char* const KindTag[4] = {"", "", "\xC2\xB0", "\xCF\x80"};


static Cell Combined(const Cell& a, const Cell& b, Ext re, Ext im) {
  Cell r = CellInit();
  r.Re = re;
  r.Im = im;
  // One complex operand makes the result complex, even if its imaginary part is 0.
  r.ImValid = a.ImValid || b.ImValid;
  r.Kind = r.ImValid ? kindKart : kindOdim;
  return r;
}

Cell CellAdd(const Cell& a, const Cell& b) {
  return Combined(a, b, a.Re + b.Re, CellImOrZero(a) + CellImOrZero(b));
}

Cell CellMul(const Cell& a, const Cell& b) {
  const Ext ai = CellImOrZero(a), bi = CellImOrZero(b);
  return Combined(a, b, (a.Re * b.Re) - (ai * bi), (ai * b.Re) + (a.Re * bi));
}

}  // namespace varnex
