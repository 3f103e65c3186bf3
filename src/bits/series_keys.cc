// The E-series of preferred values (E12, E24, E96) and a value's degrees,
// minutes and seconds as the entry line takes them (>DMS).
#include <charconv>
#include <cmath>
#include <string>

#include "bits/bit_keys.h"
#include "core/decdigits.h"
#include "core/quad.h"
#include "core/viewtext.h"

namespace varnex {

namespace {

// Each series as whole numbers of its digits: 10..91 (E12, E24), 100..976 (E96).
constexpr int kE12[] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr int kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                        33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
constexpr int kE96[] = {100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137,
                        140, 143, 147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191,
                        196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255, 261, 267,
                        274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374,
                        383, 392, 402, 412, 422, 432, 442, 453, 464, 475, 487, 499, 511, 523,
                        536, 549, 562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732,
                        750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

struct Series {
  const char* component;
  const char* caption;
  const int* values;
  int count;
  int digits;  // 2 or 3
};

constexpr Series kSeries[] = {{"E12button", "E12", kE12, 12, 2},
                              {"E24button", "E24", kE24, 24, 2},
                              {"E96button", "E96", kE96, 96, 3}};

// A series value: its digits times 10^exp, the nearest extended value to that decimal.
struct Preferred {
  int digits;
  int exp;
  Ext Value() const {
    const std::string text = std::to_string(digits) + "E" + std::to_string(exp);
    Ext v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
  }
};

// The series value nearest to v > 0 on a logarithmic scale (ties to the
// larger), and its two neighbours.
struct Nearest {
  Preferred below, at, above;
};

Nearest FindNearest(const Series& s, Ext v) {
  const int top = s.digits == 2 ? 100 : 1000;
  // v = m x 10^exp with m in [top/10, top): its decade in the series' digits.
  const SciDigits d = SciRound(v, 1);
  int exp = d.exp - (s.digits - 1);
  Quad scale = powq(10, exp);
  Quad m = static_cast<Quad>(v) / scale;
  if (m >= top) {
    ++exp;
    scale *= 10;
    m /= 10;
  } else if (m < top / 10) {
    --exp;
    scale /= 10;
    m *= 10;
  }
  // The series values around m, the next decade's first beyond the last.
  int i = 0;
  while (i + 1 < s.count && s.values[i + 1] <= m) ++i;
  const Preferred lo{s.values[i], exp};
  const Preferred hi =
      i + 1 < s.count ? Preferred{s.values[i + 1], exp} : Preferred{top / 10, exp + 1};
  const Quad loValue = s.values[i], hiValue = i + 1 < s.count ? s.values[i + 1] : top;
  // Nearer to hi on a log scale when m >= sqrt(lo hi).
  const bool up = m != loValue && m * m >= loValue * hiValue;
  auto step = [&](const Preferred& p, int by) {
    int k = 0;
    while (s.values[k] != p.digits) ++k;
    k += by;
    if (k < 0) return Preferred{s.values[s.count - 1], p.exp - 1};
    if (k >= s.count) return Preferred{s.values[0], p.exp + 1};
    return Preferred{s.values[k], p.exp};
  };
  const Preferred at = up ? hi : lo;
  return {step(at, -1), at, step(at, +1)};
}

std::string Eng(Ext v, int digits) {
  ViewSettings eng;
  eng.format = ViewFormat::ENG;
  eng.significant = digits;
  return ViewNumberText(v, eng, NumFormatSettings{}, NumLocale{});
}

const char* PositiveRealRefused(const Operands& o) {
  if (CellImOrZero(o.t) != 0 || o.t.Kind == kindDeg || o.t.Kind == kindPi)
    return "the E-series take a positive real value";
  if (!(o.t.Re > 0)) return "the E-series take a positive real value";
  return nullptr;
}

// D°M'S" with the seconds to a tenth, as the entry line reads it back.
const char* DmsRefused(const Operands& o) {
  if (CellImOrZero(o.t) != 0) return ">DMS takes a real angle";
  if (!(std::fabs(o.t.Re) < 1E12L)) return ">DMS takes an angle below 1E12 degrees";
  return nullptr;
}

std::string DmsText(Ext degrees) {
  const Ext tenths = std::round(std::fabs(degrees) * 36000);
  const auto t = static_cast<int64_t>(tenths);
  const int64_t d = t / 36000, m = t % 36000 / 600, s10 = t % 600;
  auto two = [](int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return std::string(degrees < 0 && t != 0 ? "-" : "") + std::to_string(d) + "\xC2\xB0" + two(m) +
         "'" + two(s10 / 10) + "." + std::to_string(s10 % 10) + "\"";
}

}  // namespace

void AddSeriesKeys(Calculator& c) {
  for (const Series& s : kSeries) {
    c.AddCommand({.component = s.component,
                  .group = 6,
                  .caption = s.caption,
                  .handler =
                      [&s](Calculator& calc, Sender) {
                        const Nearest n = FindNearest(s, calc.stack.TOS().Re);
                        calc.SetLabel2(
                            std::string(s.caption) + ": " + Eng(n.below.Value(), s.digits) + " < " +
                            Eng(n.at.Value(), s.digits) + " < " + Eng(n.above.Value(), s.digits));
                        Cell r = CellInit();
                        r.Re = n.at.Value();
                        return Outcome::Of(r);
                      },
                  .panel = kSeriesPanel,
                  .hint = "the nearest value of the series, with its neighbours",
                  .effect = Effect::ReplaceTos,
                  .refuse = PositiveRealRefused,
                  .backup = true,
                  .echo = Echo::Yes});
  }
  c.AddCommand({.component = "TODMSbutton",
                .group = 6,
                .caption = ">DMS",
                .handler =
                    [](Calculator& calc, Sender) {
                      // In radians mode TOS is in radians; the text is in degrees.
                      const Ext v = calc.stack.TOS().Re;
                      calc.SetEntryText(DmsText(calc.AngleFactor == 1 ? v / DegToRad : v));
                      calc.host.Focus("ENTRYComboBox");
                      return Outcome::Ended();
                    },
                .panel = kSeriesPanel,
                .hint = "TOS as degrees, minutes and seconds into the entry line",
                .refuse = DmsRefused});
}

}  // namespace varnex
