// The function commands: root, trigonometric and hyperbolic functions,
// logarithms, erf, rounding and the engineering commands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/units.h"
#include "engine/command_cases.h"
#include "support/fn_recorder.h"

namespace varnex {
namespace {

using namespace cases;

const char* const kOutOfRange = "result out of range";
// The literal is split because a hex escape takes in every hex digit that follows: "\x9A0" would
// be read as one escape. The captions with "\x89" before "C" are split for the same reason.
const char* const kSqrtNeg =
    "SQRT < 0 \xE2\x88\x9A"
    "0";
// The default modes: degrees, with j mode off.
const Modes kDeg{};
// T and U say whether a row expects the command to have taken its backup. A refusal may come
// before or after that step, so rows with an error need it as well.
constexpr Backup T = Backup::Taken;
constexpr Backup U = Backup::Untouched;
// The arcsine series is good to about 1E-15, not to the last bit of 80.
constexpr Ext kChebTol = 1E-15L;

class FunctionCommands : public CommandCases {};

// The kind decides the method. A plain -4 is refused, while -4 + j0 gives j2. A polar value gets
// the root of its length and half its angle, so 4 at 60 degrees gives 2 at 30. A hidden Im is
// ignored in a plain value but used with kindKart, where 3 and a hidden 4 give 2 + j1. In the last
// row the magnitude, about 1.41E4932, is itself beyond the largest extended value of about
// 1.19E4932, so it cannot be formed directly.
TEST_F(FunctionCommands, SquareRoot) {
  CheckAll({
      {"2 sqrt", {R(2)}, kDeg, "\xE2\x88\x9A", {R(1.41421356237309504880L)}, nullptr, T},
      {"-4 sqrt", {R(-4)}, kDeg, "\xE2\x88\x9A", {}, kSqrtNeg, T},
      {"0 sqrt", {R(0)}, kDeg, "\xE2\x88\x9A", {R(0)}, nullptr, T},
      {"real with hidden Im", {Hidden(KO(4, 5))}, kDeg, "\xE2\x88\x9A", {R(2)}, nullptr, T},
      {"(3+j4) sqrt", {K(3, 4)}, kDeg, "\xE2\x88\x9A", {K(2, 1)}, nullptr, T},
      {"kindKart uses Im as stored",
       {Hidden(K(3, 4))},
       kDeg,
       "\xE2\x88\x9A",
       {K(2, 1)},
       nullptr,
       T},
      {"(3+j4) kindOdim is rectangular", {KO(3, 4)}, kDeg, "\xE2\x88\x9A", {KO(2, 1)}, nullptr, T},
      {"-4+j0 gives +j2", {K(-4, 0)}, kDeg, "\xE2\x88\x9A", {K(0, 2)}, nullptr, T},
      {"0+j0", {K(0, 0)}, kDeg, "\xE2\x88\x9A", {K(0, 0)}, nullptr, T},
      {"-4 kindKart in arc mode", {RK(-4)}, Arc(), "\xE2\x88\x9A", {K(0, 2)}, nullptr, T},
      {"4/60deg sqrt", {D(4, 60)}, kDeg, "\xE2\x88\x9A", {D(2, 30)}, nullptr, T},
      {"4/1rad sqrt", {P(4, 1)}, kDeg, "\xE2\x88\x9A", {P(2, 0.5L)}, nullptr, T},
      {"negative vector, angle hidden", {Hidden(D(-4, 0))}, kDeg, "\xE2\x88\x9A", {}, kSqrtNeg, T},
      {"negative vector", {D(-4, 30)}, kDeg, "\xE2\x88\x9A", {}, kSqrtNeg, T},
      // sqrt(X (1 + j)) = sqrt(X) (1.0986841134678099660 + j0.45508986056222734130).
      {"root of parts near the largest value",
       {K(1E4932L, 1E4932L)},
       kDeg,
       "\xE2\x88\x9A",
       {K(1.09868411346780996604L * std::sqrt(1E4932L),
          0.45508986056222734130L * std::sqrt(1E4932L))},
       nullptr,
       T},
  });
}

// Complex operands and vectors are refused before the backup, even with an imaginary part or angle
// of 0; a tangent without a value is refused after it. A hidden Im does not make an operand
// complex: sin of 30 with a hidden 5 is 0.5. An asin operand above 1 gives the limit angle, so 2
// yields 90 degrees without a message.
TEST_F(FunctionCommands, Trigonometric) {
  // Degree and arc mode must both end in this message, although pi/2 cannot be held exactly and
  // its computed cosine need not be 0.
  const char* const tanOverflow = "tan overflow cos \xC3\xB7 0";
  CheckAll({
      {"sin 30", {R(30)}, kDeg, "sin", {RK(0.5L)}, nullptr, T},
      {"sin 390", {R(390)}, kDeg, "sin", {RK(0.5L)}, nullptr, T},
      {"sin 150", {R(150)}, kDeg, "sin", {RK(0.5L)}, nullptr, T},
      {"sin pi/6 arc", {R(kPi / 6)}, Arc(), "sin", {RK(0.5L)}, nullptr, T},
      {"sin drops a hidden Im", {Hidden(K(30, 5))}, kDeg, "sin", {RK(0.5L)}, nullptr, T},
      {"cos 60", {R(60)}, kDeg, "cos", {RK(0.5L)}, nullptr, T},
      {"cos 180", {R(180)}, kDeg, "cos", {RK(-1)}, nullptr, T},
      {"tan 45", {R(45)}, kDeg, "tan", {RK(1)}, nullptr, T},
      {"tan -45", {R(-45)}, kDeg, "tan", {RK(-1)}, nullptr, T},
      {"tan 90", {R(90)}, kDeg, "tan", {}, tanOverflow, T},
      {"tan pi/2 arc", {R(kPi / 2)}, Arc(), "tan", {}, tanOverflow, T},
      {"sin complex",
       {K(1, 0)},
       kDeg,
       "sin",
       {},
       "sorry, I cannot convert to SIN a complex value",
       U},
      {"cos vector",
       {D(2, 0)},
       kDeg,
       "cos",
       {},
       "sorry, I cannot convert to COS a complex value",
       U},
      {"tan complex",
       {K(1, 1)},
       kDeg,
       "tan",
       {},
       "sorry, I cannot convert to TAN a complex value",
       U},
      {"asin 0.5", {R(0.5L)}, kDeg, "asin", {RK(30)}, nullptr, T, kChebTol},
      {"asin 2", {R(2)}, kDeg, "asin", {RK(90)}, nullptr, T},
      {"asin 1 arc", {R(1)}, Arc(), "asin", {RK(HalfPi)}, nullptr, T},
      {"asin complex",
       {K(0.5L, 0)},
       kDeg,
       "asin",
       {},
       "sorry, I cannot convert with ArcSIN a complex value",
       U},
      {"acos 0", {R(0)}, kDeg, "acos", {RK(90)}, nullptr, T},
      {"acos 0.5", {R(0.5L)}, kDeg, "acos", {RK(60)}, nullptr, T, kChebTol},
      {"acos complex",
       {K(0.5L, 1)},
       kDeg,
       "acos",
       {},
       "sorry, I cannot convert with ArcCOS a complex value",
       U},
      {"atan 1", {R(1)}, kDeg, "atan", {RK(45)}, nullptr, T},
      {"atan 1 arc", {R(1)}, Arc(), "atan", {RK(kPi / 4)}, nullptr, T},
      {"atan complex",
       {K(1, 1)},
       kDeg,
       "atan",
       {},
       "sorry, I cannot convert with ArcTAN a complex value",
       U},
  });
}

// sinh and cosh grow like e^x / 2, so they leave the extended range near 11357.2: 10500 still
// works and 11358 is refused. For a tiny operand, subtracting two nearly equal exponentials would
// lose the digits, hence the rows at 1E-10 and 1E-7. acosh of 1E4000 cannot square its operand and
// must come out as ln(2x), which is 4000 ln 10 + ln 2.
TEST_F(FunctionCommands, Hyperbolic) {
  // Serves the coth 1 row, where (e^2 + 1) / (e^2 - 1) is about 1.313.
  const Ext e = std::exp(1.0L);
  // The moment of refusal differs by key: asinh and coth check their range before the backup,
  // while acosh, atanh and acoth do so after it. coth does nothing to a real value outside "h",
  // whereas acoth works in degree mode too. acoth 3 is 0.5 ln((3 + 1) / (3 - 1)), thus 0.5 ln 2.
  CheckAll({
      {"sinh 1", {R(1)}, Hyp(), "sinh", {RK(1.17520119364380145688L)}, nullptr, T},
      {"cosh 0", {R(0)}, Hyp(), "cosh", {RK(1)}, nullptr, T},
      {"tanh 0.5", {R(0.5L)}, Hyp(), "tanh", {RK(0.462117157260009758502L)}, nullptr, T},
      {"sinh complex",
       {K(1, 0)},
       Hyp(),
       "sinh",
       {},
       "sorry, I cannot convert to SIN a complex value",
       U},
      // Right over the whole extended range, refused only beyond it.
      {"sinh 1E-10", {R(1E-10L)}, Hyp(), "sinh", {RK(1.00000000000000000002E-10L)}, nullptr, T},
      {"sinh -3000", {R(-3000)}, Hyp(), "sinh", {RK(-3.8231004945273524447E1302L)}, nullptr, T},
      {"sinh 10500", {R(10500)}, Hyp(), "sinh", {RK(6.1805907627925052289E4559L)}, nullptr, T},
      {"cosh 10001", {R(10001)}, Hyp(), "cosh", {RK(1.1969706974680725475E4343L)}, nullptr, T},
      {"tanh 20000", {R(20000)}, Hyp(), "tanh", {RK(1)}, nullptr, T},
      {"tanh 1E-7", {R(1E-7L)}, Hyp(), "tanh", {RK(9.9999999999999666665E-8L)}, nullptr, T},
      {"sinh 20000", {R(20000)}, Hyp(), "sinh", {}, "value out of range for SINH", T},
      {"sinh -11358", {R(-11358)}, Hyp(), "sinh", {}, "value out of range for SINH", T},
      {"cosh 11358", {R(11358)}, Hyp(), "cosh", {}, "value out of range for COSH", T},
      {"asinh 1", {R(1)}, Hyp(), "asinh", {RK(0.881373587019543025233L)}, nullptr, T},
      {"asinh 11", {R(11)}, Hyp(), "asinh", {}, "AREASINh out of range > +-10", U},
      {"asinh -11", {R(-11)}, Hyp(), "asinh", {}, "AREASINh out of range > +-10", U},
      {"acosh 2", {R(2)}, Hyp(), "acosh", {RK(1.31695789692481670862L)}, nullptr, T},
      {"acosh 1E4000", {R(1E4000L)}, Hyp(), "acosh", {RK(4000 * kLn10 + kLn2)}, nullptr, T},
      {"acosh 0.5", {R(0.5L)}, Hyp(), "acosh", {}, "ARCCOSH out of range >= +1.0", T},
      {"atanh 0.5 changes Re only",
       {Hidden(K(0.5L, 7))},
       Hyp(),
       "atanh",
       {Hidden(K(0.549306144334054845698L, 7))},
       nullptr,
       T},
      {"atanh 1E-30", {R(1E-30L)}, Hyp(), "atanh", {R(1E-30L)}, nullptr, T},
      {"atanh 1", {R(1)}, Hyp(), "atanh", {}, "value out of range (abs < 1) for AREATAN", T},
      {"coth 1", {R(1)}, Hyp(), "coth", {R((e * e + 1) / (e * e - 1))}, nullptr, T},
      {"coth 0.005", {R(0.005L)}, Hyp(), "coth", {}, "out of range = div 0 for COTANH", U},
      {"coth complex first",
       {K(0.001L, 1)},
       Hyp(),
       "coth",
       {},
       "sorry, I cannot convert to COTANH a complex value",
       U},
      {"coth outside h does nothing", {R(1)}, kDeg, "coth", {}, nullptr, T},
      {"coth 20000", {R(20000)}, Hyp(), "coth", {R(1)}, nullptr, T},
      {"coth -3000", {R(-3000)}, Hyp(), "coth", {R(-1)}, nullptr, T},
      {"acoth 3", {R(3)}, kDeg, "acoth", {R(0.5L * kLn2)}, nullptr, T},
      {"acoth -3 in h", {R(-3)}, Hyp(), "acoth", {R(-0.5L * kLn2)}, nullptr, T},
      {"acoth 0.5",
       {R(0.5L)},
       Hyp(),
       "acoth",
       {},
       "value out of range (abs >= 1) for AREACOTAN",
       T},
      {"acoth kindKart real",
       {RK(3)},
       Hyp(),
       "acoth",
       {},
       "sorry, I cannot convert AREACOTAN a complex value",
       U},
      {"acoth complex",
       {K(3, 0)},
       Hyp(),
       "acoth",
       {},
       "sorry, I cannot convert AREACOTAN a complex value",
       U},
      {"acoth 20000", {R(20000)}, Hyp(), "acoth", {R(5.0000000041666666729E-5L)}, nullptr, T},
      {"acoth -1E4000", {R(-1E4000L)}, Hyp(), "acoth", {R(-1E-4000L)}, nullptr, T},
  });
}

// A valid Im of 0 is accepted by ln, so 2 + j0 gives ln 2, but j mode refuses even a real operand.
// The limits are narrower than the number range: log treats 1E-141 like 0, and e^x refuses 2001 as
// well as -2001. ln gives its result the plain kind, whereas log keeps the kind of the operand.
TEST_F(FunctionCommands, LogarithmsAndExponentials) {
  // One text serves both a complex operand and j mode.
  const char* const lnComplex = "Sorry, I cannot ln a complex value";
  CheckAll({
      {"ln 1", {R(1)}, kDeg, "ln", {R(0)}, nullptr, T},
      {"ln 10 makes kindOdim", {RK(10)}, kDeg, "ln", {R(kLn10)}, nullptr, T},
      {"ln 2+j0", {K(2, 0)}, kDeg, "ln", {R(kLn2)}, nullptr, T},
      {"ln 0", {R(0)}, kDeg, "ln", {}, "LN <= 0", T},
      {"ln -1", {R(-1)}, kDeg, "ln", {}, "LN <= 0", T},
      {"ln complex", {K(1, 1)}, kDeg, "ln", {}, lnComplex, U},
      {"ln in j mode", {R(2)}, J(), "ln", {}, lnComplex, U},
      {"log 1000", {R(1000)}, kDeg, "log", {R(3)}, nullptr, T},
      {"log keeps the kind", {RK(100)}, kDeg, "log", {RK(2)}, nullptr, T},
      {"log 1E-141", {R(1E-141L)}, kDeg, "log", {}, "LOG <= 0", T},
      {"log complex", {K(1, 1)}, kDeg, "log", {}, "Sorry, I cannot log a complex value", U},
      {"e^x 1", {R(1)}, kDeg, "e^x", {R(std::exp(1.0L))}, nullptr, T},
      {"e^x 2001", {R(2001)}, kDeg, "e^x", {}, "EXP ovr", T},
      {"e^x -2001", {R(-2001)}, kDeg, "e^x", {}, "EXP ovr", T},
      {"e^x complex", {K(1, 1)}, kDeg, "e^x", {}, "Sorry, I cannot e^x a complex value", U},
      {"gol 3", {R(3)}, kDeg, "gol", {R(1000)}, nullptr, T},
      {"gol clears a hidden Im", {Hidden(K(3, 5))}, kDeg, "gol", {RK(1000)}, nullptr, T},
      {"gol 2001", {R(2001)}, kDeg, "gol", {}, "EXP ovr", T},
      {"gol in j mode", {R(3)}, J(), "gol", {}, "Sorry, I cannot 10^x a complex value", U},
  });
}

// rd sends halves upward, so 2.5 gives 3 and -2.5 gives -2. Its limit lies slightly below the
// half: 2.4995 already gives 3, while 2.4989 gives 2. fr keeps the sign of its operand. Unlike ln,
// these keys take the backup before they refuse a complex operand or j mode.
TEST_F(FunctionCommands, FractionRoundAndErf) {
  CheckAll({
      {"fr -2.75", {R(-2.75L)}, kDeg, "fr", {R(-0.75L)}, nullptr, T},
      {"fr complex", {K(1, 2)}, kDeg, "fr", {}, "sorry, FRAC not in complex mode", T},
      {"rd 2.5", {R(2.5L)}, kDeg, "rd", {R(3)}, nullptr, T},
      {"rd -2.5", {R(-2.5L)}, kDeg, "rd", {R(-2)}, nullptr, T},
      {"rd 2.4989", {R(2.4989L)}, kDeg, "rd", {R(2)}, nullptr, T},
      {"rd 2.4995", {R(2.4995L)}, kDeg, "rd", {R(3)}, nullptr, T},
      {"rd keeps the kind", {RK(7.6L)}, kDeg, "rd", {RK(8)}, nullptr, T},
      {"rd in j mode", {R(2.5L)}, J(), "rd", {}, "sorry, ROUND not in complex mode", T},
      {"erf 5.5001", {R(5.5001L)}, kDeg, "erf", {R(0.99999999999999265037L)}, nullptr, T},
      {"erf 6 is 1 less erfc 6", {R(6)}, kDeg, "erf", {R(0.99999999999999997848L)}, nullptr, T},
      {"erf -7 is -1", {R(-7)}, kDeg, "erf", {R(-1)}, nullptr, T},
      {"erf in j mode", {R(1)}, J(), "erf", {}, "sorry, ERF not in complex mode", T},
      {"erf complex", {K(1, 1)}, kDeg, "erf", {}, "sorry, ERF not in complex mode", T},
  });
}

// The keys with two operands take the second one from NOS: f reads x from TOS and sigma below it,
// and the reactances find the frequency there. f is the normal density, 0.3989 for x = 0 and sigma
// 1; it uses up both cells, and the 9 beneath moves up to TOS.
TEST_F(FunctionCommands, EngineeringCommands) {
  // Cancels the factor 2 pi of the key: with Im = 4 / (2 pi) at 1 Hz the scaled value is 3 + j4,
  // and its reciprocal is (3 - j4) / 25 = 0.12 - j0.16.
  const Ext twoPi = 2 * kPi;
  // Also shown for a sigma that is positive but too small, such as 0.003.
  const char* const sigma = "SIGMA \xCF\x83 in NOS is too small or negative";
  const char* const devComplex =
      "(standard) deviation command not implemented with complex operands";
  // 1+ and 1- give whole numbers and drop an Im or angle: 2.4 gives 3, and 5 + j3 gives 4. 9.2E18,
  // just below 2^63, still works, while 1E30 is refused. With a complex operand, the reactance
  // keys scale Im alone: 2 + j0.1 at 50 Hz becomes 2 + j10 pi. In the tiny case, 40.478 is 1 + (2
  // pi)^2, the squared magnitude of 1 + j2 pi. Division by zero has two spellings, "DIV 0" for
  // real operands and "div 0" for complex ones, and both are expected as they stand.
  CheckAll({
      {"c/ 299792458", {R(299792458)}, kDeg, "c/", {R(1)}, nullptr, T},
      {"c/ 0", {R(0)}, kDeg, "c/", {}, "DIV 0", U},
      {"c/ in j mode", {R(1)}, J(), "c/", {}, "sorry, wavelength calc not in complex mode", U},
      {"c/ complex", {K(1, 1)}, kDeg, "c/", {}, "sorry, wavelength calc not in complex mode", U},
      {"f sigma 1 x 0",
       {R(0), R(1), R(9)},
       kDeg,
       "f",
       {R(0.398942280401432677940L), R(9)},
       nullptr,
       T},
      {"f makes kindOdim", {R(1), RK(1)}, kDeg, "f", {R(0.241970724519143349798L)}, nullptr, T},
      {"f sigma 0.003", {R(0), R(0.003L)}, kDeg, "f", {}, sigma, T},
      {"f sigma -1", {R(0), R(-1)}, kDeg, "f", {}, sigma, T},
      {"f in j mode", {R(0), R(1)}, J(), "f", {}, devComplex, U},
      {"f complex sigma", {R(0), K(1, 1)}, kDeg, "f", {}, devComplex, U},
      {"1+ 2.4", {R(2.4L)}, kDeg, "1+", {R(3)}, nullptr, T},
      {"1+ -2.5", {R(-2.5L)}, kDeg, "1+", {R(-1)}, nullptr, T},
      {"1+ of a vector", {D(2, 30)}, kDeg, "1+", {R(3)}, nullptr, T},
      {"1+ 9.2E18", {R(9.2E18L)}, kDeg, "1+", {R(9.2E18L + 1)}, nullptr, T},
      {"1+ 1E30", {R(1E30L)}, kDeg, "1+", {}, "1+ out of range", T},
      {"1- (5+j3)", {K(5, 3)}, kDeg, "1-", {R(4)}, nullptr, T},
      {"1- -1E30", {R(-1E30L)}, kDeg, "1-", {}, "1- out of range", T},
      {"wL 50 Hz 0.1 H", {R(0.1L), RK(50)}, kDeg, "\xCF\x89L", {RK(10 * kPi)}, nullptr, T},
      {"wL 50 Hz 2+j0.1", {K(2, 0.1L), R(50)}, kDeg, "\xCF\x89L", {K(2, 10 * kPi)}, nullptr, T},
      {"wL vector",
       {D(2, 30), R(50)},
       kDeg,
       "\xCF\x89L",
       {},
       "The \xCF\x89L command works (now) not with polar operands",
       T},
      {"wL overflow", {R(1E4000L), R(1E4000L)}, kDeg, "\xCF\x89L", {}, kOutOfRange, T},
      {"1/wC 50 Hz 1E-6 F",
       {R(1E-6L), R(50)},
       kDeg,
       "1/\xCF\x89"
       "C",
       {RK(3183.09886183790671538L)},
       nullptr,
       T},
      {"1/wC of 0 F",
       {R(0), R(50)},
       kDeg,
       "1/\xCF\x89"
       "C",
       {},
       "1/C DIV 0",
       T},
      {"1/wC at 0 Hz",
       {R(1E-6L), R(0)},
       kDeg,
       "1/\xCF\x89"
       "C",
       {},
       "1/C DIV 0",
       T},
      {"1/wC complex",
       {K(3, 4 / twoPi), R(1)},
       kDeg,
       "1/\xCF\x89"
       "C",
       {K(0.12L, -0.16L)},
       nullptr,
       T},
      // 1 / (a (1 + j 2 pi)): far beyond the old 1E-1000 guard, and in range.
      {"1/wC of a tiny impedance",
       {K(1E-600L, 1E-600L), R(1)},
       kDeg,
       "1/\xCF\x89"
       "C",
       {K(1 / (1E-600L * 40.4784176043574344753379L),
          -6.28318530717958647692529L / (1E-600L * 40.4784176043574344753379L))},
       nullptr,
       T,
       1E-18L},
      {"1/wC complex 0",
       {K(0, 1E-600L), R(0)},
       kDeg,
       "1/\xCF\x89"
       "C",
       {},
       "1/C div 0",
       T},
      {"1/wC vector",
       {D(2, 30), R(1)},
       kDeg,
       "1/\xCF\x89"
       "C",
       {},
       "The 1/\xCF\x89"
       "C command works (now) not with polar operands",
       T},
  });
}

// Records what the recorder saw; in the compile status it keeps the commands from running.
struct Recorder {
  // Captions in the order of the calls; a command refused before the recording check leaves no
  // entry.
  std::vector<std::string> recorded;
  bool compile = false;
  bool Record(Sender s) {
    // A null sender is entered as an empty caption, so the call is still counted.
    recorded.push_back(s ? s->caption : "");
    // The answer tells the command whether to go on: false means it is recorded but not carried
    // out.
    return !compile;
  }
};

// Fixes the order of three steps: some refusals come first, then the recording check, then the
// backup and the calculation. A refused command of the first group must therefore never end up in
// a recording.
TEST_F(FunctionCommands, ComplexRefusalsComeBeforeTheRecordingCheckWhereSaid) {
  // Declared before the hook, whose lambda refers to it, so that it is destroyed after the hook.
  Recorder rec;
  FnRecorder hook(calc, [&rec](Sender s) { return rec.Record(s); });
  Push(K(1, 1));
  // Refused before the recording check: not recorded.
  for (const char* cmd : {"sin", "cos", "tan", "asin", "acos", "atan", "coth"}) Press(cmd);
  EXPECT_TRUE(rec.recorded.empty());
  // Each refusal overwrites the label, so only the text of the last key, coth, can be seen.
  EXPECT_EQ(calc.ERlabel, "sorry, I cannot convert to COTANH a complex value");
  // Recorded first, then refused.
  Press("ln");
  Press("acoth");
  EXPECT_EQ(rec.recorded, (std::vector<std::string>{"ln", "acoth"}));
  EXPECT_EQ(calc.ERlabel, "sorry, I cannot convert AREACOTAN a complex value");

  // In the compile status a command on a real value is only recorded.
  rec.recorded.clear();
  rec.compile = true;
  calc.stack.StackClear();
  PushReal(30);
  // 77 is a marker, far from the true depth of 1. If it is still there afterwards, the recorded
  // commands took no backup.
  calc.stack.SetBackup(calc.stack.BackupStack(), 77);
  calc.SetError("        ");
  Press("sin");
  Press("\xE2\x88\x9A");
  EXPECT_EQ(rec.recorded, (std::vector<std::string>{"sin", "\xE2\x88\x9A"}));
  // The 30 is unchanged, so neither sin nor the root was carried out.
  EXPECT_EQ(Re(0), 30);
  EXPECT_EQ(calc.stack.BackupDepth(), 77);
  // coth of a too small value is refused before recording, even in compile.
  {
    // Re is replaced in the cell itself, without a key, so the recording still holds two entries
    // when coth is pressed.
    Cell v = Slot(0);
    v.Re = 0.001L;
    calc.stack.SetCell(0, v);
  }
  Press("coth");
  EXPECT_EQ(rec.recorded.size(), 2u);
  EXPECT_EQ(calc.ERlabel, "out of range = div 0 for COTANH");
}

// A real part of 0 or below is no error in itself: 0 and -4 + j1 both have a root and the script
// runs on. Only the plain -4 is refused.
TEST_F(FunctionCommands, RootOfZeroOrNegativeRealPartDoesNotStopAScript) {
  calc.SetScriptStatus(ScriptStatus::Run);
  PushReal(0);
  Press("\xE2\x88\x9A");
  Push(K(-4, 1));
  Press("\xE2\x88\x9A");
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Run);
  EXPECT_EQ(calc.ERlabel, "        ");
  PushReal(-4);
  Press("\xE2\x88\x9A");  // a refusal does stop it
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
}

// Compares without tolerance: a real part that is merely close to 0 would show up as a stray
// number in the stack line.
TEST_F(FunctionCommands, RootOfNegativeRectangularRealIsExactlyImaginary) {
  Push(K(-4, 0));
  Press("\xE2\x88\x9A");
  EXPECT_EQ(Slot(0).Re, 0);
  EXPECT_EQ(Slot(0).Im, 2);
  EXPECT_EQ(calc.StackViewLines()[0], std::string(24, ' ') + "0 j2");
  // The usual complex root follows the sign of a zero imaginary part and would give -j3 here. This
  // command must give +j3 for both zeros.
  Push(K(-9, -0.0L));  // on the axis from below: still the +j branch
  Press("\xE2\x88\x9A");
  EXPECT_EQ(Slot(0).Im, 3);
  // Off the axis the sign of Im does carry over: (2 - j2)^2 is -j8.
  Push(K(0, -8));
  Press("\xE2\x88\x9A");
  EXPECT_EQ(Slot(0).Re, 2);
  EXPECT_EQ(Slot(0).Im, -2);
}

// The two reactance keys run but must not echo. The sine key has to echo as "sinh", the caption it
// bears in "h", not as "sin".
TEST_F(FunctionCommands, EchoUsesTheCaptionShownAndSkipsReactances) {
  std::vector<std::string> echoes;
  calc.hooks.printEcho = [&] { echoes.push_back(calc.EchoText); };
  // Each reactance key turns two cells into one, so four values leave two, with an operand for the
  // root on top.
  for (int i = 0; i < 4; ++i) PushReal(i + 2);
  Press("\xCF\x89L");
  Press(
      "1/\xCF\x89"
      "C");
  Press("\xE2\x88\x9A");
  calc.SetAngleMode(AngleMode::Hyper);
  PushReal(1);
  Press("sinh");
  EXPECT_EQ(echoes, (std::vector<std::string>{"\xE2\x88\x9A", "sinh"}));
}

// The order of the rows is part of the test: they are compared in sequence with the command table.
// A null hypCaption means that the caption stays the same in "h".
TEST_F(FunctionCommands, RegisteredWithCaptionsGroupsAndPanels) {
  const struct {
    const char* caption;
    const char* hypCaption;
    const char* component;
    int group;
    Shown shown;
  } rows[] = {
      {"\xE2\x88\x9A", nullptr, "ROOTbutton", 2, Shown::Always},
      {"ln", nullptr, "LNbutton", 2, Shown::Always},
      {"e^x", nullptr, "EHOCHXbutton", 2, Shown::Always},
      {"log", nullptr, "LOGbutton", 2, Shown::Always},
      {"gol", nullptr, "GOLbutton", 2, Shown::Always},
      {"\xCF\x89L", nullptr, "OMEGALbutton", 2, Shown::Always},
      {"1/\xCF\x89"
       "C",
       nullptr, "OMEGACbuton", 2, Shown::Always},
      {"c/", nullptr, "Cebutton", 2, Shown::Always},
      {"1+", nullptr, "EINSPLUSbutton", 2, Shown::Always},
      {"1-", nullptr, "EINSMINUSbutton", 2, Shown::Always},
      {"fr", nullptr, "DFRACbutton", 2, Shown::Always},
      {"erf", nullptr, "DERFbutton", 2, Shown::Always},
      {"rd", nullptr, "DROUNDbutton", 2, Shown::Always},
      {"f", nullptr, "DFbutton", 2, Shown::Always},
      {"sin", "sinh", "SINbutton", 3, Shown::Always},
      {"cos", "cosh", "COSbutton", 3, Shown::Always},
      {"tan", "tanh", "TANbutton", 3, Shown::Always},
      {"asin", "asinh", "ASINbutton", 3, Shown::Always},
      {"acos", "acosh", "ACOSbutton", 3, Shown::Always},
      {"atan", "atanh", "ATANbutton", 3, Shown::Always},
      {"coth", nullptr, "COTHbutton", 3, Shown::OnlyHyper},
      {"acoth", nullptr, "ACOTHbutton", 3, Shown::OnlyHyper},
  };
  std::vector<std::string> want, got;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.component);
    const Command* c = calc.FindCommand(r.caption);
    // Ends the test when the caption is unknown, because the pointer is used in the lines that
    // follow.
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->component, r.component);
    EXPECT_EQ(c->group, r.group);
    EXPECT_STREQ(c->panel, r.group == 2 ? "Panel1" : "Panel2");
    EXPECT_EQ(c->shown, r.shown);
    EXPECT_TRUE(c->records);
    want.push_back(r.component);
    calc.SetAngleMode(AngleMode::Hyper);
    // Looks the key up by the caption it has in "h" and must reach the same command object, not a
    // second entry.
    const Command* h = calc.FindCommand(r.hypCaption ? r.hypCaption : r.caption);
    EXPECT_EQ(h, c);  // hidden buttons are found all the same
    if (r.hypCaption) {
      // A replaced caption is out of use while "h" is on: "sin" finds nothing there, only "sinh"
      // does.
      EXPECT_EQ(calc.FindCommand(r.caption), nullptr);
    }
    // Back to degrees, or the next row could not be found by its plain caption.
    calc.SetAngleMode(AngleMode::Deg);
  }
  // Walks the table in its own order and picks out the listed components, so a command that is
  // moved or entered twice makes the lists differ, while other commands in between do not matter.
  for (const Command& c : calc.commands.Rows())
    for (const auto& r : rows)
      if (std::string(c.component) == r.component) got.push_back(c.component);
  EXPECT_EQ(got, want);
  // The loop ended in degree mode, where the keys marked OnlyHyper are hidden although they can
  // still be found.
  EXPECT_FALSE(calc.controls.Find("COTHbutton")->visible());
  calc.SetAngleMode(AngleMode::Hyper);
  EXPECT_TRUE(calc.controls.Find("ACOTHbutton")->visible());
}

}  // namespace
}  // namespace varnex
