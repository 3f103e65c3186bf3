/*
 * Computes the operators and functions of the entry language, called by the parser's reduce step.
 * Refused arguments leave a short code in st and yield 0: a soft error lets the parse go on, a
 * hard one ends it. The codes are also the keys of the hint table, so both must change together.
 * Overflow without a guard here is caught by the reduce step's finite check.
 */
#include "eval/evalops.h"

#include <cmath>

#include "core/complex_math.h"
#include "core/elementary.h"
#include "core/extmath.h"
#include "core/units.h"

namespace varnex {

namespace {

// Below 2147483647, so a rounded value within it fits int32_t.
constexpr Ext kIntLimit = 2E9L;

// Rounds halves away from zero; outside +-2E9 it is a syntax-level failure.
bool IntConv(EvalState& st, Ext x, int32_t& out) {
  // Written as a negated range so that NaN is refused too.
  if (!(x > -kIntLimit && x < kIntLimit)) {
    EvalHardError(st, "Integer");
    out = 0;
    return false;
  }
  const Ext a = std::trunc(std::fabs(x) + 0.5L);
  out = static_cast<int32_t>(x < 0 ? -a : a);
  return true;
}

// The 0 just keeps the parse going; EvalExpression drops the value after a soft error.
Ext Soft(EvalState& st, const char* message) {
  EvalSoftError(st, message);
  return 0;
}

Ext Sign(Ext x) { return x < 0 ? -1 : 1; }

// s * trunc((|x| + bias) * scale) / scale
Ext RoundBiased(Ext x, Ext bias, Ext scale) {
  // RND2 of 2.345: adding 0.005000000000001 gives just over 2.35, and times 100 this truncates to
  // 235, so 2.35. The bias is slightly more than half a step, so a half stored a little low still
  // rounds up.
  return Sign(x) * std::trunc((std::fabs(x) + bias) * scale) / scale;
}

Ext RegisterValue(EvalState& st, Ext x) {
  // Tested before rounding: 299.4 is refused, though it would round to 299.
  if (!(x >= 0 && x <= kRegisterCount - 1)) return Soft(st, "range");
  const long i = std::lrint(x);  // ties to even
  if (st.ctx.RegCells == nullptr) return 0;
  const Cell& c = st.ctx.RegCells[i];
  // A rectangular register gives its magnitude from both stored numbers (even
  // a hidden imaginary part counts), a polar one its vector.
  if (c.Kind == kindKart) return Magnitude(c.Re, c.Im);
  return c.Re;
}

}  // namespace

Ext ApplyOperator(EvalState& st, char mark, Ext l, Ext r) {
  int32_t li = 0;
  int32_t ri = 0;
  switch (mark) {
    case opPlus:
      return l + r;
    case opOr:
      // The right operand is converted first and a failure skips the left, so one error is
      // recorded.
      if (!IntConv(st, r, ri) || !IntConv(st, l, li)) return 0;
      return li | ri;
    case opAnd:
      if (!IntConv(st, r, ri) || !IntConv(st, l, li)) return 0;
      return li & ri;
    case opMax:
      return l > r ? l : r;
    case opMin:
      return l < r ? l : r;
    case opPar:
      if (l + r == 0) return Soft(st, "PAR");
      return l * r / (l + r);
    case opQar:
      // 6 QAR 2 is 12 / 4 = 3, and 3 PAR 6 gives 2 back. Equal operands yield a huge but finite
      // number, which passes the finite check.
      if (l == r) return 1E2000L;
      return l * r / (l - r);
    case opDivide:
      // 0/0 is 0 without an error.
      if (r == 0) return l == 0 ? 0 : Soft(st, "/0");
      return l / r;
    case opMod:
      if (!IntConv(st, r, ri)) return 0;
      if (ri == 0) return Soft(st, "/0");
      if (!IntConv(st, l, li)) return 0;
      return li % ri;
    case opRmod: {
      if (r == 0) return Soft(st, "/0");
      const Ext q = l / r;
      return (q - std::trunc(q)) * r;
    }
    case opImag:
      return LengthTimesSin(l, r, st.ctx.AngleFactor);
    case opReal:
      return LengthTimesCos(l, r, st.ctx.AngleFactor);
    case opPercent:
      return l * r / 100;
    default:
      return 0;
  }
}

// Testing for a finite value here names the power as the cause, ahead of the reduce step's general
// OVR.
Ext ApplyPower(EvalState& st, Ext l, Ext r) {
  const PowerResult p = PowerGuarded(l, r);
  // 0 to a negative power ends in 1/0: refused like any other failed power.
  if (p.failed || !IsFinite(p.value)) return Soft(st, "^");
  return p.value;
}

// func is the name's index in kEvalFuncNames, so the fn codes must follow that table's order.
Ext ApplyFunction(EvalState& st, uint8_t func, Ext x) {
  const Ext af = st.ctx.AngleFactor;
  switch (func) {
    case fnAbs:
      return std::fabs(x);
    case fnSin:
      return SinUnit(x, af);
    case fnCos:
      return CosUnit(x, af);
    case fnTan: {
      const TanValue t = TanUnit(x, af);
      if (t.cosine == 0) return Soft(st, "TAN");
      return t.value;
    }
    case fnAsin:
      return AsinUnit(x, af);
    case fnAcos:
      return AcosUnit(x, af);
    case fnAtan:
      return AtanUnit(x, af);
    case fnSinh:
    case fnCosh:
    case fnTanh: {
      const int mode = func == fnSinh ? 0 : func == fnCosh ? 1 : 2;
      bool rangeError = false;
      const Ext v = HypFunc(mode, x, &rangeError);
      if (rangeError) return Soft(st, "EXP");
      return v;
    }
    case fnArc:
      return DegreesToRadians(x);
    case fnDeg:
      return RadiansToDegrees(x);
    case fnExp:
      if (x < -2000 || x > 2000) return Soft(st, "EXP");
      return ExpExt(x);
    case fnGol:
      if (x < -2000.0L / 3 || x > 2000.0L / 3) return Soft(st, "EXP");
      return Exp10Ext(x);
    case fnLn:
      if (x <= 0) return Soft(st, "Log0");
      return LnExt(x);
    case fnLog:
      if (x <= 0) return Soft(st, "Log0");
      return Log10Ext(x);
    case fnSqrt:
      if (x < 0) return Soft(st, "SQRT(<0)");
      return std::sqrt(x);
    case fnSqr:
      // Keeps the square at or below 1E4800, within the extended range.
      if (x < -1E2400L || x > 1E2400L) return Soft(st, "SQR");
      return x * x;
    case fnInt:
      if (x < -kIntLimit || x > kIntLimit) return Soft(st, "INT");
      // Truncates toward zero: INT(-2.7) is -2, and FRAC(-2.7) is -0.7.
      return std::trunc(x);
    case fnFrac:
      return x - std::trunc(x);
    case fnSign:
      return x < 0 ? -1 : x > 0 ? 1 : 0;
    case fnPlus:
      return x >= 0 ? x : 0;
    case fnRound:
      return RoundBiased(x, 0.5000000000001L, 1);
    case fnRnd2:
    case fnRndg:
      return RoundBiased(x, 0.005000000000001L, 100);
    case fnRnd3:
      return RoundBiased(x, 0.000500000000001L, 1000);
    case fnReg:
      return RegisterValue(st, x);
    default:
      return 0;
  }
}

}  // namespace varnex
