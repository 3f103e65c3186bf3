// The plots of the tables and of a register range, drawn by the plots module,
// and the collector's text on paper and in a PDF.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QSet>
#include <QTest>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/modal_answers.h"
#include "ui/child_widget.h"
#include "ui/mainwindow.h"
#include "ui/plots_api.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;

struct TempFolder {
  TempFolder() {
    path = (fs::temp_directory_path() / "varnex_plot_XXXXXX").string();
    if (!mkdtemp(path.data())) path.clear();
  }
  ~TempFolder() { fs::remove_all(path); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path + "/" + name, std::ios::binary) << bytes;
    return path + "/" + name;
  }
  std::string path;
};

QChart* ChartOf(QWidget* plot) {
  auto* view = plot ? plot->findChild<QChartView*>("PlotChart") : nullptr;
  return view ? view->chart() : nullptr;
}

// The points of the chart's series of that name; empty when there is none.
QList<QPointF> SeriesPoints(QWidget* plot, const char* name) {
  if (QChart* c = ChartOf(plot))
    for (QAbstractSeries* s : c->series())
      if (s->objectName() == name) return static_cast<QXYSeries*>(s)->points();
  return {};
}

// Drawn, not blank: a chart with axes, curves and labels has many colours.
bool Drawn(QWidget* plot) {
  const QImage img = plot->findChild<QChartView*>("PlotChart")->grab().toImage();
  QSet<QRgb> colours;
  for (int y = 0; y < img.height(); y += 2)
    for (int x = 0; x < img.width(); x += 2) colours.insert(img.pixel(x, y));
  return img.width() > 100 && colours.size() > 20;
}

void Lookup(MainWindow& w, const std::string& entry, const char* caption) {
  w.calc().SetEntryText(entry);
  w.calc().EntryConfirm(false);
  w.calc().Run(*w.calc().FindCommand(caption));
  w.Redraw();
}

TEST(TablePlot, BuiltWhenTheTableIsLoadedAndShownWithItsPointsAndLookup) {
  TempFolder dir;
  MainWindow w{NumLocale{}};
  const std::string table = dir.Write("pt100.RLIS", "0 C = 100\n10 C = 103.9\n20 C = 107.79\n");
  // Loaded while the tables region is hidden: no plot yet.
  w.app().tables.LoadFile(w.app().tables.B, table);
  w.Redraw();
  EXPECT_EQ(w.findChild<QWidget*>("TABELLE2plot"), nullptr);
  w.ShowRegion("tables", true);
  auto* plot = w.findChild<QWidget*>("TABELLE2plot");
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(w.findChild<QWidget*>("TABELLE1plot"), nullptr);  // table A is empty
  EXPECT_EQ(SeriesPoints(plot, "points0"), (QList<QPointF>{{0, 100}, {1, 103.9}, {2, 107.79}}));
  // The interpolated lookup is marked where it landed.
  Lookup(w, "1.5", "@B");
  const QList<QPointF> mark = SeriesPoints(plot, "mark0");
  ASSERT_EQ(mark.size(), 1);
  EXPECT_DOUBLE_EQ(mark[0].x(), 1.5);
  EXPECT_DOUBLE_EQ(mark[0].y(), (103.9 + 107.79) / 2);
  // Out of range: the mark goes, the refusal is on the error line.
  Lookup(w, "7", "@B");
  EXPECT_TRUE(SeriesPoints(plot, "mark0").isEmpty());
  EXPECT_EQ(w.calc().ERlabel, "@B pointer       7 is out of range");
  // Line 0 is at x = 0: no log x; every value is positive: log y may be chosen.
  EXPECT_FALSE(Child<QCheckBox>(*plot, "LOGXcheckbox")->isEnabled());
  EXPECT_TRUE(Child<QCheckBox>(*plot, "LOGYcheckbox")->isEnabled());
  Child<QCheckBox>(*plot, "LOGYcheckbox")->click();
  EXPECT_EQ(SeriesPoints(plot, "points0").size(), 3);
  EXPECT_TRUE(Drawn(plot));
}

TEST(TablePlot, AComplexTableHasTwoCurvesAndNoLogForValuesBelowZero) {
  TempFolder dir;
  MainWindow w{NumLocale{}};
  w.ShowRegion("tables", true);
  w.app().tables.LoadFile(w.app().tables.A, dir.Write("z.RLIS", "z0 = 3+j4\nz1 = -1-j2\n"));
  w.Redraw();
  auto* plot = w.findChild<QWidget*>("TABELLE1plot");
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(SeriesPoints(plot, "points0"), (QList<QPointF>{{0, 3}, {1, -1}}));
  EXPECT_EQ(SeriesPoints(plot, "points1"), (QList<QPointF>{{0, 4}, {1, -2}}));
  EXPECT_FALSE(Child<QCheckBox>(*plot, "LOGYcheckbox")->isEnabled());
  // The selected line is ringed on both curves.
  w.calc().controls.Find("TABELLE1ListBox")->select(1);
  w.Redraw();
  EXPECT_EQ(SeriesPoints(plot, "highlight0"), (QList<QPointF>{{1, -1}}));
  EXPECT_EQ(SeriesPoints(plot, "highlight1"), (QList<QPointF>{{1, -2}}));
  EXPECT_TRUE(Drawn(plot));
}

TEST(TablePlot, TheWheelZoomsADragPansADoubleClickShowsAll) {
  TempFolder dir;
  MainWindow w{NumLocale{}};
  w.show();
  w.ShowRegion("tables", true);
  std::string text;
  for (int i = 0; i < 20; ++i) text += "v = " + std::to_string(i * i) + "\n";
  w.app().tables.LoadFile(w.app().tables.A, dir.Write("sq.RLIS", text));
  w.Redraw();
  QApplication::processEvents();
  auto* view = Child<QChartView>(w, "PlotChart");
  ASSERT_NE(view, nullptr);
  auto* x = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
  ASSERT_NE(x, nullptr);
  const double min0 = x->min(), max0 = x->max();
  QWidget* port = view->viewport();
  const QPoint c = port->rect().center();
  QWheelEvent wheel(c, port->mapToGlobal(c), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(port, &wheel);
  EXPECT_LT(x->max() - x->min(), (max0 - min0) * 0.9);
  const double zoomedMin = x->min();
  QTest::mousePress(port, Qt::LeftButton, {}, c);
  QMouseEvent move(QEvent::MouseMove, QPointF(c + QPoint(40, 0)),
                   QPointF(port->mapToGlobal(c + QPoint(40, 0))), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(port, &move);
  QTest::mouseRelease(port, Qt::LeftButton, {}, c + QPoint(40, 0));
  EXPECT_LT(x->min(), zoomedMin);  // dragged right: what lay left comes into view
  QTest::mouseDClick(port, Qt::LeftButton, {}, c);
  EXPECT_DOUBLE_EQ(x->min(), min0);
  EXPECT_DOUBLE_EQ(x->max(), max0);
}

TEST(RegisterPlot, TheRangeOfThePrintPanelRefreshedOnDemand) {
  MainWindow w{NumLocale{}};
  w.ShowRegion("print", true);
  for (int r = 0; r < 4; ++r) {
    Cell v = CellInit();
    v.Re = r * r;
    w.calc().regs.SetCell(r, v);
  }
  w.calc().controls.Find("PRINTfromregEdit")->edit("1");
  w.calc().controls.Find("PRINTuntilregEdit")->edit("3");
  w.Redraw();
  Child<QPushButton>(w, "PLOTREGSbutton")->click();
  auto* win = w.findChild<QWidget*>("RegisterPlotWindow");
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(win->isVisible());
  auto* plot = win->findChild<QWidget*>("REGISTERplot");
  EXPECT_EQ(SeriesPoints(plot, "points0"), (QList<QPointF>{{1, 1}, {2, 4}, {3, 9}}));
  Cell minus4 = CellInit();
  minus4.Re = -4;
  w.calc().regs.SetCell(2, minus4);
  EXPECT_EQ(SeriesPoints(plot, "points0").value(1), QPointF(2, 4));  // until asked
  Child<QPushButton>(*win, "REGPLOTrefreshbutton")->click();
  EXPECT_EQ(SeriesPoints(plot, "points0").value(1), QPointF(2, -4));
  EXPECT_TRUE(Drawn(plot));
}

TEST(PlotsModule, AMissingModuleIsReportedNotFatal) {
  std::string why;
  EXPECT_EQ(LoadPlotsFrom({"/nonexistent-folder"}, why), nullptr);
  EXPECT_EQ(why, "libvarnex_plots.so was not found");
  EXPECT_NE(Plots(&why), nullptr) << why;  // the built one, beside the tests
}

// The collector shown, holding these lines.
QWidget* CollectorWith(MainWindow& w, const std::string& text) {
  w.calc().controls.Find("PWIN3checkbox")->setChecked(true);
  w.Redraw();
  w.app().printer.collector.SetText(text, 0);
  w.Redraw();
  return w.findChild<QWidget*>("Form3");
}

// Blank runs as one blank, none at the ends.
std::string Words(const std::string& s) {
  return QString::fromStdString(s).simplified().toStdString();
}

QString Pdftotext(QStringList args, const std::string& pdf) {
  QProcess p;
  p.start("pdftotext", args << QString::fromStdString(pdf) << "-");
  if (!p.waitForFinished(20000)) ADD_FAILURE() << "pdftotext (poppler-utils) is needed";
  return QString::fromUtf8(p.readAllStandardOutput());
}

struct PdfWord {
  std::string text;
  double x, xEnd, y;
};

// The words of the PDF with where they stand, in reading order.
std::vector<PdfWord> PdfWords(const std::string& pdf) {
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
  std::vector<PdfWord> out;
  auto it = word.globalMatch(Pdftotext({"-bbox"}, pdf));
  while (it.hasNext()) {
    const auto m = it.next();
    out.push_back({m.captured(4).toStdString(), m.captured(1).toDouble(), m.captured(3).toDouble(),
                   m.captured(2).toDouble()});
  }
  return out;
}

std::vector<std::string> Lines(const QString& text) {
  std::vector<std::string> out;
  for (const QString& l : text.split('\n')) out.push_back(l.toStdString());
  return out;
}

TEST(CollectorPrint, APdfReadsBackLineForLine) {
  TempFolder dir;
  MainWindow w{NumLocale{}};
  const std::vector<std::string> text = {
      "Registers   2  -   4",
      "                   21.5 \xC2\xB0"
      "C  inlet",
      "       3.14159265358979 \xCF\x80",
      "             1.234,50 \xE2\x82\xAC  price",
      "                  -0.25 x",
  };
  std::string joined;
  for (const std::string& l : text) joined += (joined.empty() ? "" : "\n") + l;
  QWidget* form = CollectorWith(w, joined);
  ASSERT_NE(form, nullptr);
  const std::string pdf = dir.path + "/report.pdf";
  QString proposed;
  ModalAnswers answers({[&](QWidget* m) {
    auto* d = qobject_cast<QFileDialog*>(m);
    ASSERT_NE(d, nullptr);
    proposed = QFileInfo(d->selectedFiles().value(0)).fileName();
    // Typed as a whole path: selectFile would change the folder, which the
    // dialog's file model follows only later.
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(pdf));
    static_cast<QDialog*>(d)->accept();
  }});
  Child<QPushButton>(*form, "PDFbutton")->click();
  EXPECT_EQ(proposed.toStdString(), "Varnexprint.pdf");
  ASSERT_TRUE(fs::exists(pdf));
  // pdftotext sets words on a column grid of its own, so a line is compared
  // word by word, and the columns by where each word starts on the page.
  const std::vector<std::string> out = Lines(Pdftotext({"-layout"}, pdf));
  ASSERT_FALSE(out.empty());
  EXPECT_NE(out[0].find("report.pdf"), std::string::npos) << out[0];
  EXPECT_NE(out[0].find("page 1 of 1"), std::string::npos) << out[0];
  std::vector<std::string> body, want;
  for (std::size_t i = 1; i < out.size(); ++i)
    if (!out[i].empty() && out[i] != "\f") body.push_back(Words(out[i]));
  for (const std::string& l : text) want.push_back(Words(l));
  EXPECT_EQ(body, want);
  // Every word starts in its column: x = margin + column * pitch.
  const std::vector<PdfWord> words = PdfWords(pdf);
  ASSERT_GT(words.size(), 3u);
  const double top = words[0].y;  // the header's line
  const auto first = std::find_if(words.begin(), words.end(),
                                  [](const PdfWord& w) { return w.text == "Registers"; });
  ASSERT_NE(first, words.end());
  const double x0 = first->x, pitch = (first->xEnd - first->x) / 9;  // column 0, 9 columns
  std::vector<std::pair<std::string, int>> expected;  // each word of the text with its column
  for (const std::string& l : text) {
    const QString line = QString::fromStdString(l);
    for (qsizetype i = 0; i < line.size(); ++i)
      if (line[i] != ' ' && (i == 0 || line[i - 1] == ' '))
        expected.emplace_back(line.mid(i).section(' ', 0, 0).toStdString(), static_cast<int>(i));
  }
  std::vector<std::pair<std::string, int>> found;
  for (const PdfWord& w : words)
    if (w.y > top + 1)
      found.emplace_back(w.text, static_cast<int>(std::lround((w.x - x0) / pitch)));
  EXPECT_EQ(found, expected);
  // Nothing but the PDF was left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}), 1);
}

TEST(CollectorPrint, PrintOpensThePrintDialog) {
  MainWindow w{NumLocale{}};
  QWidget* form = CollectorWith(w, "1\n2");
  ModalAnswers answers({[](QWidget* m) { static_cast<QDialog*>(m)->reject(); }});
  Child<QPushButton>(*form, "PRINTbutton")->click();
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_NE(answers.seen[0].find("PrintDialog"), std::string::npos) << answers.seen[0];
  // An empty collector has nothing to print.
  CollectorWith(w, "");
  Child<QPushButton>(*form, "PRINTbutton")->click();
  EXPECT_EQ(answers.seen.size(), 1u);
}

}  // namespace
}  // namespace varnex
