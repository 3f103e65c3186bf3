// The plot of a table or a register range, drawn with Qt Charts.
#include "ui/plots/chartplot.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>

namespace varnex {

namespace {

// Lightness runs from 0 to 255, so 128 splits it in the middle; the window colour alone decides.
bool Dark(const QPalette& p) { return p.color(QPalette::Window).lightness() < 128; }

// The two curves, the lookup's mark and the selected line, readable on light
// and dark themes alike.
QColor CurveColour(const QPalette& p, std::size_t i) {
  const bool dark = Dark(p);
  // Index 0 is the blue curve; any higher index gets the orange one.
  if (i == 0) return dark ? QColor(100, 170, 255) : QColor(25, 95, 180);
  return dark ? QColor(255, 170, 70) : QColor(205, 100, 0);
}
QColor MarkColour(const QPalette& p) { return Dark(p) ? QColor(255, 95, 95) : QColor(200, 0, 0); }

// Wheel zoom around the pointer, drag to pan, double click for the whole plot.
class ZoomView : public QChartView {
 public:
  // The view knows nothing of the data's extent, so its owner passes in what a double click should
  // do.
  ZoomView(QChart* chart, QWidget* parent, std::function<void()> reset)
      : QChartView(chart, parent), reset_(std::move(reset)) {
    setRenderHint(QPainter::Antialiasing);
    setDragMode(QGraphicsView::NoDrag);
  }

 protected:
  void wheelEvent(QWheelEvent* e) override {
    // Only the sign counts, so one event is one zoom step however far the wheel turned. A purely
    // horizontal scroll gives 0 and changes nothing.
    const int steps = e->angleDelta().y();
    if (steps == 0) return;
    // The two factors are reciprocals (0.8 * 1.25 = 1), so a step in and a step out at the same
    // spot cancel.
    const double f = steps > 0 ? 0.8 : 1.25;
    const QRectF r = chart()->plotArea();
    // The event is in widget coordinates and plotArea() in the chart's, hence the two mappings.
    const QPointF c = chart()->mapFromScene(mapToScene(e->position().toPoint()));
    // Over the axis labels or the legend the zoom centres on the nearest edge of the plot.
    const QPointF at(std::clamp(c.x(), r.left(), r.right()),
                     std::clamp(c.y(), r.top(), r.bottom()));
    // The point under the pointer keeps its relative place. With left 100, width 400, pointer at
    // 200 and f 0.8, the new left is 200 - 100 * 0.8 = 120 and the width 320: the pointer is a
    // quarter of the way in, before and after. With f 1.25 the rectangle is larger than the plot,
    // which zooms out.
    chart()->zoomIn(QRectF(at.x() - (at.x() - r.left()) * f, at.y() - (at.y() - r.top()) * f,
                           r.width() * f, r.height() * f));
    e->accept();
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) {
      last_ = e->position();
      dragging_ = true;
      e->accept();
      return;
    }
    QChartView::mousePressEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (dragging_) {
      // Each move scrolls by the step since the previous one, so last_ has to advance every time.
      const QPointF d = e->position() - last_;
      last_ = e->position();
      // The curves follow the pointer: a drag 10 pixels to the right shows smaller x, hence the
      // minus. Widget y grows downwards but the axis upwards, so y keeps its sign.
      chart()->scroll(-d.x(), d.y());
      e->accept();
      return;
    }
    QChartView::mouseMoveEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    dragging_ = false;
    QChartView::mouseReleaseEvent(e);
  }
  // The second press of a double click arrives here and not in mousePressEvent, so holding it does
  // not start a pan.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    dragging_ = false;
    reset_();
    e->accept();
  }

 private:
  std::function<void()> reset_;
  QPointF last_;
  bool dragging_ = false;
};

// Built whole so that a series can take all points in one replace() rather than one signal per
// point.
QList<QPointF> Points(const std::vector<PlotPoint>& pts) {
  QList<QPointF> out;
  out.reserve(static_cast<qsizetype>(pts.size()));
  for (const PlotPoint& p : pts) out.append(QPointF(p.x, p.y));
  return out;
}

// The series has no owner until the caller adds it to the chart.
QScatterSeries* Scatter(const QString& name, QScatterSeries::MarkerShape shape, qreal size,
                        QColor fill, QColor edge, qreal edgeWidth) {
  auto* s = new QScatterSeries;
  s->setName(name);
  s->setMarkerShape(shape);
  s->setMarkerSize(size);
  s->setColor(fill);
  s->setBorderColor(edge);
  QPen pen(edge);
  pen.setWidthF(edgeWidth);
  s->setPen(pen);
  return s;
}

}  // namespace

ChartPlot::ChartPlot(QWidget* parent) : PlotView(parent) {
  chart_ = new QChart;
  chart_->setBackgroundRoundness(0);
  chart_->setMargins(QMargins(2, 2, 2, 2));
  chart_->legend()->setAlignment(Qt::AlignTop);
  // Runs only on a double click, when the constructor is long done; the view takes ownership of
  // the chart.
  view_ = new ZoomView(chart_, this, [this] { ApplyRanges(); });
  view_->setObjectName("PlotChart");

  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(2);
  col->addWidget(view_, 1);
  auto* row = new QHBoxLayout;
  logX_ = new QCheckBox("log x", this);
  logX_->setObjectName("LOGXcheckbox");
  logX_->setToolTip("logarithmic x axis (only where every x is above 0)");
  logY_ = new QCheckBox("log y", this);
  logY_->setObjectName("LOGYcheckbox");
  logY_->setToolTip("logarithmic y axis (only where every value is above 0)");
  for (QCheckBox* b : {logX_, logY_}) {
    // A log box changes the type of an axis, not just its range, so everything is rebuilt, which
    // also drops the zoom.
    connect(b, &QCheckBox::toggled, this, [this] { Rebuild(); });
    row->addWidget(b);
  }
  row->addStretch(1);
  col->addLayout(row);
  const int line = fontMetrics().lineSpacing();
  setMinimumSize(24 * line, 16 * line);
}

void ChartPlot::Show(const PlotData& data) {
  // Compared before data_ is overwritten. Highlight and mark are left out, as they may change
  // without a rebuild; the sizes come first because std::equal reads as many elements of the
  // second range as the first one has. An empty plot equals the initial empty data_, so the test
  // for axes below is what gets the first one built.
  const bool samePoints =
      data.series.size() == data_.series.size() && data.markers == data_.markers &&
      std::equal(data.series.begin(), data.series.end(), data_.series.begin(),
                 [](const PlotSeries& a, const PlotSeries& b) {
                   return a.name == b.name && a.points == b.points && a.runs == b.runs;
                 });
  data_ = data;
  {
    // Unchecking a box would emit toggled and run Rebuild from here; blocked, the drawing happens
    // once, below.
    QSignalBlocker bx(logX_), by(logY_);
    logX_->setEnabled(data_.xLogAllowed);
    logY_->setEnabled(data_.yLogAllowed);
    if (!data_.xLogAllowed) logX_->setChecked(false);
    if (!data_.yLogAllowed) logY_->setChecked(false);
  }
  // A selection or a lookup only moves the marks: the curves and the
  // user's zoom stay.
  if (samePoints && !chart_->axes().isEmpty())
    Marks();
  else
    Rebuild();
}

// Every curve, axis and mark is made again from data_, the log boxes and the current palette and
// font. The series go before the axes they are attached to.
void ChartPlot::Rebuild() {
  chart_->removeAllSeries();
  // removeAllSeries has deleted the marks too; pointers left here would be deleted a second time
  // in Marks().
  marks_.clear();
  for (QAbstractAxis* a : chart_->axes()) {
    // removeAxis hands the axis back to the caller, so it must be deleted here.
    chart_->removeAxis(a);
    delete a;
  }
  const QPalette pal = palette();
  const QColor text = pal.color(QPalette::WindowText);
  chart_->setBackgroundBrush(pal.color(QPalette::Window));
  chart_->setPlotAreaBackgroundVisible(true);
  chart_->setPlotAreaBackgroundBrush(pal.color(QPalette::Base));
  chart_->legend()->setLabelColor(text);
  chart_->legend()->setFont(font());
  // A single series needs no legend; the y axis then carries the title "value" instead.
  chart_->legend()->setVisible(data_.series.size() > 1);

  const bool logX = logX_->isChecked() && data_.xLogAllowed;
  const bool logY = logY_->isChecked() && data_.yLogAllowed;
  QAbstractAxis* ax = logX ? static_cast<QAbstractAxis*>(new QLogValueAxis) : new QValueAxis;
  QAbstractAxis* ay = logY ? static_cast<QAbstractAxis*>(new QLogValueAxis) : new QValueAxis;
  ax->setTitleText(QString::fromStdString(data_.xTitle));
  ay->setTitleText(data_.series.size() > 1 ? QString() : QStringLiteral("value"));
  QFont small = font();
  // A font sized in pixels reports -1 points and is left as it is.
  if (small.pointSizeF() > 0) small.setPointSizeF(small.pointSizeF() * 0.9);
  for (QAbstractAxis* a : {ax, ay}) {
    a->setLabelsFont(small);
    a->setTitleFont(small);
    a->setLabelsColor(text);
    a->setTitleBrush(text);
    a->setGridLineColor(pal.color(QPalette::Mid));
    a->setLinePenColor(pal.color(QPalette::Mid));
  }
  // setLabelFormat belongs to the two concrete axis classes and not to their base, hence the
  // casts.
  if (auto* v = qobject_cast<QValueAxis*>(ax)) v->setLabelFormat("%g");
  if (auto* v = qobject_cast<QValueAxis*>(ay)) v->setLabelFormat("%g");
  if (auto* l = qobject_cast<QLogValueAxis*>(ax)) l->setLabelFormat("%g");
  if (auto* l = qobject_cast<QLogValueAxis*>(ay)) l->setLabelFormat("%g");
  // The axes must be in the chart before a series can be attached to them.
  chart_->addAxis(ax, Qt::AlignBottom);
  chart_->addAxis(ay, Qt::AlignLeft);

  const qreal dot = Dot();
  // The legend marker exists only once the series is in the chart, so it is hidden last.
  auto add = [&](QXYSeries* s, bool inLegend) {
    chart_->addSeries(s);
    s->attachAxis(ax);
    s->attachAxis(ay);
    if (!inLegend)
      for (QLegendMarker* m : chart_->legend()->markers(s)) m->setVisible(false);
  };
  for (std::size_t i = 0; i < data_.series.size(); ++i) {
    const PlotSeries& ps = data_.series[i];
    const QColor c = CurveColour(pal, i);
    const QString name = QString::fromStdString(ps.name);
    bool named = false;
    // Each run is a line series of its own, which leaves the gaps between runs open. Only the
    // first is named in the legend: three runs give three lines and one entry.
    for (const std::vector<PlotPoint>& run : ps.runs) {
      auto* line = new QLineSeries;
      line->setName(name);
      QPen pen(c);
      pen.setWidthF(std::max<qreal>(1.5, dot / 4));
      line->setPen(pen);
      line->replace(Points(run));
      add(line, !named);
      named = true;
    }
    // Without runs there is no line, so the dots are drawn even if markers are off; otherwise the
    // series would not show.
    if (data_.markers || ps.runs.empty()) {
      auto* pts = Scatter(name, QScatterSeries::MarkerShapeCircle, dot, c, c, 1);
      pts->setObjectName(QStringLiteral("points%1").arg(i));
      pts->replace(Points(ps.points));
      add(pts, !named);
    }
  }
  Marks();
  ApplyRanges();
}

// Replaces just the marks and leaves curves, axes and ranges alone, so Show() can call it without
// losing the zoom.
void ChartPlot::Marks() {
  for (QXYSeries* s : marks_) {
    // removeSeries gives up ownership, hence the delete.
    chart_->removeSeries(s);
    delete s;
  }
  marks_.clear();
  const auto h = chart_->axes(Qt::Horizontal), v = chart_->axes(Qt::Vertical);
  if (h.isEmpty() || v.isEmpty()) return;
  const QPalette pal = palette();
  const qreal dot = Dot();
  auto add = [&](QScatterSeries* s) {
    chart_->addSeries(s);
    s->attachAxis(h.first());
    s->attachAxis(v.first());
    for (QLegendMarker* m : chart_->legend()->markers(s)) m->setVisible(false);
    marks_.push_back(s);
  };
  // The selected line and the lookup on top of the curves.
  for (std::size_t i = 0; i < data_.series.size(); ++i) {
    const PlotSeries& ps = data_.series[i];
    if (ps.highlight) {
      // A hollow ring wider than a dot, so the selected point stays visible inside it.
      auto* s = Scatter("selected", QScatterSeries::MarkerShapeCircle, dot * 2.4, Qt::transparent,
                        pal.color(QPalette::Highlight), 2.5);
      s->setObjectName(QStringLiteral("highlight%1").arg(i));
      s->append(ps.highlight->x, ps.highlight->y);
      add(s);
    }
    if (ps.mark) {
      auto* s = Scatter("lookup", QScatterSeries::MarkerShapeRectangle, dot * 1.8, MarkColour(pal),
                        pal.color(QPalette::WindowText), 1);
      s->setObjectName(QStringLiteral("mark%1").arg(i));
      s->append(ps.mark->x, ps.mark->y);
      add(s);
    }
  }
}

// At least 5; a font 20 high gives 8, and the curves in Rebuild() are then 8 / 4 = 2 wide.
qreal ChartPlot::Dot() const { return std::max<qreal>(5, fontMetrics().height() * 0.4); }

void ChartPlot::ApplyRanges() {
  // Starting from the infinities, the first point sets both ends; with no points x0 stays above
  // x1, which the test below catches.
  double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
  auto take = [&](const PlotPoint& p) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  };
  for (const PlotSeries& s : data_.series) {
    for (const PlotPoint& p : s.points) take(p);
    // A lookup outside the points still widens the range.
    if (s.mark) take(*s.mark);
  }
  // Nothing to show: both axes get 0 to 1.
  if (!(x0 <= x1)) x0 = 0, x1 = 1, y0 = 0, y1 = 1;
  auto widen = [](double& lo, double& hi, QAbstractAxis* a) {
    // A log axis gets its margin as a factor, since subtracting could take the lower end to 0 or
    // below.
    if (qobject_cast<QLogValueAxis*>(a)) {
      lo /= 1.2;
      hi *= 1.2;
      return;
    }
    // 0 to 100 becomes -5 to 105. A range of one value has no width to take 5% of: 50 becomes 45
    // to 55, and 0 becomes -1 to 1.
    const double pad = hi > lo ? (hi - lo) * 0.05 : std::max(1.0, std::fabs(lo) * 0.1);
    lo -= pad;
    hi += pad;
  };
  const auto h = chart_->axes(Qt::Horizontal), v = chart_->axes(Qt::Vertical);
  if (h.isEmpty() || v.isEmpty()) return;
  widen(x0, x1, h.first());
  widen(y0, y1, v.first());
  // Resetting brings back the ranges from before the zoom, so it must precede setRange or it would
  // undo it.
  chart_->zoomReset();
  h.first()->setRange(x0, x1);
  v.first()->setRange(y0, y1);
  // Round ticks: 0, 2, 4 rather than 0.35, 2.69, ...
  for (QAbstractAxis* a : {h.first(), v.first()})
    if (auto* axis = qobject_cast<QValueAxis*>(a)) {
      // From the same start every time: the last call changed the tick count.
      axis->setTickCount(5);
      axis->applyNiceNumbers();
    }
}

void ChartPlot::changeEvent(QEvent* e) {
  PlotView::changeEvent(e);
  // Colours and fonts are copied into the chart when it is built, so a new theme or font needs a
  // rebuild.
  if (e->type() == QEvent::PaletteChange || e->type() == QEvent::FontChange) Rebuild();
}

}  // namespace varnex
