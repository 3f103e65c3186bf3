// The plot model: points and lines of a table as the lookup reads it, the last
// lookup's mark, the selected line, the log axes, a register range.
#include "tables/table_plot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/calc_fixture.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;
using Pts = std::vector<PlotPoint>;

class TablePlotTest : public CalcTest {
 protected:
  TablePlotTest()
      : dir(fs::temp_directory_path() /
            ("varnex_plot_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(dir);
  }
  ~TablePlotTest() override { fs::remove_all(dir); }

  void Load(TableList& t, const std::string& bytes) {
    const fs::path p = dir / "t.RLIS";
    std::ofstream(p, std::ios::binary) << bytes;
    app.tables.LoadFile(t, p.string());
  }
  PlotData Plot(const TableList& t) { return TablePlot(ReadTableValues(app.tables, t), t); }
  void Lookup(const char* pointer, const char* command) {
    Enter(pointer);
    Press(command);
  }

  fs::path dir;
};

TEST_F(TablePlotTest, PointsAndLinesFollowTheLinesThatHaveValues) {
  // An empty value and a label without a number have no point, and the line
  // breaks there as the interpolation does.
  Load(app.tables.B, "water = 1\r\niron = 7.87\r\nlead = 11.3\r\nx =\r\nnote\r\nfive = 5\r\n6\r\n");
  const PlotData p = Plot(app.tables.B);
  ASSERT_EQ(p.series.size(), 1u);
  EXPECT_EQ(p.series[0].name, "value");
  EXPECT_EQ(p.series[0].points, (Pts{{0, 1}, {1, 7.87}, {2, 11.3}, {5, 5}, {6, 6}}));
  EXPECT_EQ(p.series[0].runs, (std::vector<Pts>{{{0, 1}, {1, 7.87}, {2, 11.3}}, {{5, 5}, {6, 6}}}));
  EXPECT_EQ(p.xTitle, "line");
  EXPECT_TRUE(p.markers);
  EXPECT_FALSE(p.series[0].mark);
  // Line 0 sits at x = 0: no log x; every value is positive: log y.
  EXPECT_FALSE(p.xLogAllowed);
  EXPECT_TRUE(p.yLogAllowed);
}

TEST_F(TablePlotTest, TheLastLookupIsMarkedAndARefusalTakesTheMarkAway) {
  Load(app.tables.A, "water = 1\r\niron = 7.87\r\nlead = 11.3\r\n");
  Load(app.tables.B, "water = 1\r\niron = 7.87\r\nlead = 11.3\r\n");
  Lookup("1", "@A");
  EXPECT_EQ(Plot(app.tables.A).series[0].mark, (PlotPoint{1, 7.87}));
  // The interpolated value sits between the two lines it was read from.
  Lookup("1.5", "@B");
  const PlotData b = Plot(app.tables.B);
  ASSERT_TRUE(b.series[0].mark);
  EXPECT_DOUBLE_EQ(b.series[0].mark->x, 1.5);
  EXPECT_DOUBLE_EQ(b.series[0].mark->y, 9.585);
  // A pointer that reads one line exactly marks that line.
  Lookup("1.0005", "@B");
  EXPECT_EQ(Plot(app.tables.B).series[0].mark, (PlotPoint{1, 7.87}));
  // Out of range: no mark, the refusal on the error line.
  Lookup("2.5", "@B");
  EXPECT_EQ(calc.ERlabel, "@B pointer       3 is out of range");
  EXPECT_FALSE(Plot(app.tables.B).series[0].mark);
  EXPECT_TRUE(Plot(app.tables.A).series[0].mark);  // the other table keeps its own
  // A new load forgets the old lookup.
  Load(app.tables.A, "1\r\n2\r\n");
  EXPECT_FALSE(Plot(app.tables.A).series[0].mark);
}

TEST_F(TablePlotTest, AComplexTableHasARealAndAnImaginaryCurve) {
  Load(app.tables.B, "3+j4\r\none = 1\r\nz = 2-j1\r\n");
  Lookup("0.5", "@B");
  const PlotData p = Plot(app.tables.B);
  ASSERT_EQ(p.series.size(), 2u);
  EXPECT_EQ(p.series[0].name, "real");
  EXPECT_EQ(p.series[1].name, "imag");
  EXPECT_EQ(p.series[0].points, (Pts{{0, 3}, {1, 1}, {2, 2}}));
  EXPECT_EQ(p.series[1].points, (Pts{{0, 4}, {1, 0}, {2, -1}}));
  EXPECT_EQ(p.series[0].mark, (PlotPoint{0.5, 2}));
  EXPECT_EQ(p.series[1].mark, (PlotPoint{0.5, 2}));
  EXPECT_FALSE(p.yLogAllowed);  // an imaginary part of 0 and below
}

TEST_F(TablePlotTest, TheSelectedLineIsHighlighted) {
  Load(app.tables.A, "a = -2\r\nlabel only\r\nb = 4\r\n");
  calc.controls.Find("TABELLE1ListBox")->select(2);
  EXPECT_EQ(Plot(app.tables.A).series[0].highlight, (PlotPoint{2, 4}));
  calc.controls.Find("TABELLE1ListBox")->select(1);  // a line without a value
  EXPECT_FALSE(Plot(app.tables.A).series[0].highlight);
  EXPECT_FALSE(Plot(app.tables.A).yLogAllowed);
}

TEST_F(TablePlotTest, ALongTableIsDrawnByItsEnvelope) {
  // Every third line is a spike: thinning must keep the spikes and the last dip.
  std::string text;
  const int n = 30000;
  for (int i = 0; i < n; ++i) text += "v = " + std::to_string(i % 3 == 0 ? 100 : 1 + i % 7) + "\n";
  text += "v = -5\n";
  Load(app.tables.A, text);
  const PlotData p = Plot(app.tables.A);
  const Pts& pts = p.series[0].points;
  EXPECT_LE(pts.size(), kPlotPointsMax + 2);
  EXPECT_FALSE(p.markers);
  EXPECT_LT(pts.front().x, 16);  // within the first group of lines
  EXPECT_EQ(pts.back(), (PlotPoint{n, -5}));
  double lo = 1e9, hi = -1e9;
  for (const PlotPoint& q : pts) lo = std::min(lo, q.y), hi = std::max(hi, q.y);
  EXPECT_EQ(lo, -5);
  EXPECT_EQ(hi, 100);
  EXPECT_TRUE(std::is_sorted(pts.begin(), pts.end(),
                             [](const PlotPoint& a, const PlotPoint& b) { return a.x < b.x; }));
  ASSERT_EQ(p.series[0].runs.size(), 1u);
}

TEST_F(TablePlotTest, ARegisterRangeIsPointsOfTheRegistersThatHoldValues) {
  auto reg = [this](int r, const Cell& c) { calc.regs.SetCell(r, c); };
  Cell five = CellInit();
  five.Re = 5;
  for (int r = 0; r < kRegisterCount; ++r) {
    Cell blank = calc.regs.RegCells[r];
    CellClear(blank);
    reg(r, blank);
  }
  reg(3, five);
  reg(5, Complex(2, 90, kindDeg));  // a polar vector: magnitude and angle
  const PlotData p = RegisterPlot(calc.regs, 2, 6);
  EXPECT_EQ(p.xTitle, "register");
  ASSERT_EQ(p.series.size(), 2u);
  EXPECT_EQ(p.series[0].name, "magnitude");
  EXPECT_EQ(p.series[1].name, "angle (\xC2\xB0)");
  EXPECT_EQ(p.series[0].points, (Pts{{3, 5}, {5, 2}}));
  EXPECT_EQ(p.series[1].points, (Pts{{3, 0}, {5, 90}}));
  EXPECT_TRUE(p.series[0].runs.empty());
  EXPECT_TRUE(p.xLogAllowed);
  for (auto [from, until] : {std::pair{5, 4}, std::pair{-1, 3}, std::pair{0, 300}}) {
    const PlotData bad = RegisterPlot(calc.regs, from, until);
    EXPECT_EQ(bad.error, "Print Registers out of range") << from << ".." << until;
    EXPECT_TRUE(bad.series.empty());
  }
}

}  // namespace
}  // namespace varnex
