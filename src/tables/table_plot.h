// What a plot of a table or of a register range shows: the points, the lines
// through them as the lookup interpolates, the last lookup's point, the
// selected line, and whether each axis may be logarithmic. Plain data; the
// window only draws it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/registers.h"
#include "tables/table_lists.h"

namespace varnex {

struct PlotPoint {
  double x = 0, y = 0;
  bool operator==(const PlotPoint&) const = default;
};

struct PlotSeries {
  std::string name;                          // "value", "real", "imag", "magnitude", "angle (°)"
  std::vector<PlotPoint> points;             // x ascending
  std::vector<std::vector<PlotPoint>> runs;  // the lines: neighbouring lines joined
  std::optional<PlotPoint> mark;             // the last lookup's argument and result
  std::optional<PlotPoint> highlight;        // the selected line
};

struct PlotData {
  std::string xTitle;
  std::vector<PlotSeries> series;
  bool markers = true;  // points drawn one by one; off for a dense table
  bool xLogAllowed = false;
  bool yLogAllowed = false;
  std::string error;  // why there is nothing to plot, when that is the user's doing
};

// A plot draws at most about this many points per series; a longer table is
// drawn by the lowest and highest value of each group of neighbouring lines.
constexpr std::size_t kPlotPointsMax = 4000;
// Above this many points the markers are left off: the line alone reads better.
constexpr std::size_t kPlotMarkersMax = 400;

// The values of a table's lines that evaluate, read once per load (this is
// the costly part: every line through the entry parser).
struct TableValues {
  struct Entry {
    int line;
    Cell value;
  };
  std::vector<Entry> entries;  // line ascending
  std::size_t lineCount = 0;
};

TableValues ReadTableValues(const TableLists& tables, const TableList& t);
// The plot of a table from its values, its selection and its last lookup.
PlotData TablePlot(const TableValues& values, const TableList& t);
// Registers from..until, register number against value, as points; an
// invalid range leaves the plot empty with the print panel's refusal.
PlotData RegisterPlot(const RegisterStore& regs, int from, int until);

}  // namespace varnex
