/*
 * Turns table lines or registers into plot data, as one curve for real values or two for complex
 * ones. ReadTableValues does the costly parsing, and TablePlot reuses its result when only the
 * selection, lookup or fit changes. Both plots go through PlotOf, which picks the kind of curves
 * from the values, creates the series, lets Fill add points and joined runs, and then derives the
 * axis flags from those points. Entries must stay in ascending line order, because grouping, the
 * fit's ends and the search for the selected line rely on it.
 */
#include "tables/table_plot.h"

#include <algorithm>
#include <cmath>

#include "core/units.h"

namespace varnex {

namespace {

// How the values of one plot are split into two curves.
enum class Parts { Real, Rect, Polar };

Parts PartsOf(const std::vector<TableValues::Entry>& entries) {
  bool rect = false, polar = false;
  for (const TableValues::Entry& e : entries) {
    if (!e.value.ImValid) continue;
    (CellIsPolar(e.value) ? polar : rect) = true;
  }
  // One rectangular complex value makes the whole plot rectangular, even among polar ones; values
  // without a valid imaginary part have no say.
  if (rect) return Parts::Rect;
  return polar ? Parts::Polar : Parts::Real;
}

// Degrees unless every polar value of the plot is in radians.
bool AnglesInRadians(const std::vector<TableValues::Entry>& entries) {
  // A rectangular complex value also gives false here. That has no effect, since it makes the plot
  // rectangular, where SplitOf ignores this flag.
  bool any = false;
  for (const TableValues::Entry& e : entries) {
    if (!e.value.ImValid) continue;
    if (e.value.Kind != kindPi) return false;
    any = true;
  }
  return any;
}

// The ordinates on the first curve (a) and the second (b); a real plot uses only a.
struct Split {
  Ext a = 0, b = 0;
};

// The value's two curves' ordinates; a polar value drawn among rectangular
// ones is turned rectangular, and the other way round.
Split SplitOf(const Cell& v, Parts parts, bool radians) {
  const Ext im = CellImOrZero(v);
  if (parts == Parts::Real) return {v.Re, 0};
  const Ext toRad = v.Kind == kindDeg ? DegToRad : 1.0L;
  if (parts == Parts::Rect) {
    // For example, 2 at 90 degrees lands at about 0 on the real curve and 2 on the imaginary one.
    if (CellIsPolar(v) && v.ImValid)
      return {v.Re * std::cos(im * toRad), v.Re * std::sin(im * toRad)};
    return {v.Re, im};
  }
  if (CellIsPolar(v)) return {v.Re, v.ImValid && v.Kind == kindDeg && radians ? im * DegToRad : im};
  // A plain real -3 among polar values becomes magnitude 3 at 180 degrees, or pi in radians.
  const Ext angle = std::atan2(im, v.Re);
  return {std::hypot(v.Re, im), radians ? angle : angle / DegToRad};
}

std::vector<std::string> NamesOf(Parts parts, bool radians) {
  if (parts == Parts::Real) return {"value"};
  if (parts == Parts::Rect) return {"real", "imag"};
  return {"magnitude", radians ? "angle (rad)" : "angle (\xC2\xB0)"};
}

// LineValue returns true for text that does not evaluate but clears ReValid, so this test is what
// turns such a line into a gap.
bool Usable(const Cell& v) { return v.ReValid && IsFinite(v.Re) && IsFinite(CellImOrZero(v)); }

std::optional<PlotPoint> PointOf(double x, Ext y) {
  const double d = static_cast<double>(y);
  // A value finite as Ext can overflow when narrowed to double; its point is then dropped from
  // this curve alone.
  if (!std::isfinite(d) || !std::isfinite(x)) return std::nullopt;
  return PlotPoint{x, d};
}

// Points and lines of every curve. Lines join neighbouring lines only, as
// the interpolation does; a dense table is thinned to the lowest and highest
// value of each group of `width` neighbouring lines.
void Fill(PlotData& plot, const std::vector<TableValues::Entry>& entries, std::size_t lineCount,
          Parts parts, bool radians, bool joined) {
  // Rounds up, so there are at most kPlotPointsMax / 2 groups of two points each: 10000 lines give
  // (10000 + 1999) / 2000 = 5 lines a group, 2000 groups and up to 4000 points.
  const std::size_t width = entries.size() <= kPlotPointsMax
                                ? 1
                                : (lineCount + kPlotPointsMax / 2 - 1) / (kPlotPointsMax / 2);
  for (std::size_t s = 0; s < plot.series.size(); ++s) {
    PlotSeries& series = plot.series[s];
    long lastGroup = -2;
    std::vector<PlotPoint> group;
    auto flush = [&] {
      if (group.empty()) return;
      auto [lo, hi] =
          std::minmax_element(group.begin(), group.end(),
                              [](const PlotPoint& a, const PlotPoint& b) { return a.y < b.y; });
      // The extremes come ordered by value, so they are swapped where needed to keep x ascending.
      // A group with a single point has both at the same place and adds it once.
      PlotPoint first = *lo, second = *hi;
      if (second.x < first.x) std::swap(first, second);
      series.points.push_back(first);
      if (!(second == first)) series.points.push_back(second);
      group.clear();
    };
    for (const TableValues::Entry& e : entries) {
      const Split sp = SplitOf(e.value, parts, radians);
      const std::optional<PlotPoint> p = PointOf(e.line, s == 0 ? sp.a : sp.b);
      if (!p) continue;
      const long g = static_cast<long>(static_cast<std::size_t>(e.line) / width);
      if (g != lastGroup) flush();
      lastGroup = g;
      group.push_back(*p);
      if (width == 1) flush();
    }
    flush();
    if (!joined) continue;
    // A line breaks where a line (or a group of them) has no value.
    long prev = -2;
    for (const PlotPoint& p : series.points) {
      const long g = static_cast<long>(p.x) / static_cast<long>(width);
      if (series.runs.empty() || g > prev + 1) series.runs.emplace_back();
      series.runs.back().push_back(p);
      prev = g;
    }
    // A run of one point draws no line; the point itself stays in series.points.
    std::erase_if(series.runs, [](const std::vector<PlotPoint>& r) { return r.size() < 2; });
  }
}

void AxesAndMarkers(PlotData& plot) {
  bool xPos = false, yPos = false, any = false;
  for (const PlotSeries& s : plot.series)
    for (const PlotPoint& p : s.points) {
      // The first point raises the flags and each point can only lower them, so a plot without
      // points allows no logarithmic axis. Thinning keeps each group's lowest value, so a dropped
      // value cannot hide a zero or negative one.
      if (!any) xPos = yPos = any = true;
      xPos = xPos && p.x > 0;
      yPos = yPos && p.y > 0;
    }
  plot.xLogAllowed = xPos;
  plot.yLogAllowed = yPos;
  std::size_t most = 0;
  for (const PlotSeries& s : plot.series) most = std::max(most, s.points.size());
  plot.markers = most <= kPlotMarkersMax;
}

PlotData PlotOf(const std::vector<TableValues::Entry>& entries, std::size_t lineCount, bool joined,
                const char* xTitle) {
  PlotData plot;
  plot.xTitle = xTitle;
  const Parts parts = PartsOf(entries);
  const bool radians = AnglesInRadians(entries);
  for (const std::string& n : NamesOf(parts, radians))
    plot.series.push_back(PlotSeries{n, {}, {}, {}, {}});
  Fill(plot, entries, lineCount, parts, radians, joined);
  AxesAndMarkers(plot);
  return plot;
}

// The value's points on each curve at x.
void Place(PlotData& plot, const std::vector<TableValues::Entry>& entries, double x, const Cell& v,
           std::optional<PlotPoint> PlotSeries::*where) {
  if (!Usable(v)) return;
  const Parts parts = plot.series.size() == 1 ? Parts::Real : PartsOf(entries);
  const Split sp = SplitOf(v, parts, AnglesInRadians(entries));
  for (std::size_t s = 0; s < plot.series.size(); ++s)
    plot.series[s].*where = PointOf(x, s == 0 ? sp.a : sp.b);
}

}  // namespace

TableValues ReadTableValues(const TableLists& tables, const TableList& t) {
  TableValues values;
  values.lineCount = t.lines.size();
  for (std::size_t k = 0; k < t.lines.size(); ++k) {
    Cell v = CellInit();
    // Skipped lines still count in lineCount, so an entry's index can differ from its line number.
    if (tables.LineValue(t, static_cast<int>(k), v) && Usable(v))
      values.entries.push_back({static_cast<int>(k), v});
  }
  return values;
}

PlotData TablePlot(const TableValues& values, const TableList& t) {
  PlotData plot = PlotOf(values.entries, values.lineCount, true, "line");
  // The fitted line across the points' lines, beside them.
  if (t.fit && !values.entries.empty() && plot.series.size() == 1) {
    const double x0 = values.entries.front().line, x1 = values.entries.back().line;
    const auto y = [&t](double x) { return static_cast<double>(t.fit->a + t.fit->b * x); };
    if (std::isfinite(y(x0)) && std::isfinite(y(x1)))
      plot.series.push_back(PlotSeries{"fit", {}, {{{x0, y(x0)}, {x1, y(x1)}}}, {}, {}});
  }
  if (t.lookup)
    Place(plot, values.entries, static_cast<double>(t.lookup->x), t.lookup->value,
          &PlotSeries::mark);
  if (t.selected >= 0) {
    const auto at =
        std::lower_bound(values.entries.begin(), values.entries.end(), t.selected,
                         [](const TableValues::Entry& e, int line) { return e.line < line; });
    if (at != values.entries.end() && at->line == t.selected)
      Place(plot, values.entries, at->line, at->value, &PlotSeries::highlight);
  }
  return plot;
}

PlotData RegisterPlot(const RegisterStore& regs, int from, int until) {
  // Both ends are inclusive and index RegCells directly, so until must stay below kRegisterCount;
  // from equal to until plots one register.
  if (from < 0 || until >= kRegisterCount || until < from) {
    PlotData plot;
    plot.xTitle = "register";
    plot.error = "Print Registers out of range";
    return plot;
  }
  std::vector<TableValues::Entry> entries;
  for (int r = from; r <= until; ++r)
    if (Usable(regs.RegCells[r])) entries.push_back({r, regs.RegCells[r]});
  // Fill groups by absolute register number, so the count runs from register 0: 10 to 19 passes
  // 20.
  return PlotOf(entries, static_cast<std::size_t>(until + 1), false, "register");
}

}  // namespace varnex
