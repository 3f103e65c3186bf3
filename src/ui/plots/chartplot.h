// The Qt Charts plot behind PlotView; built only inside the plots module.
#pragma once

#include <vector>

#include "ui/plots_api.h"

class QChart;
class QChartView;
class QCheckBox;
class QXYSeries;

namespace varnex {

class ChartPlot : public PlotView {
 public:
  explicit ChartPlot(QWidget* parent);
  void Show(const PlotData& data) override;

 protected:
  void changeEvent(QEvent* e) override;

 private:
  // Series and axes anew from data_ and the log boxes.
  void Rebuild();
  // The axes to the whole data, with a margin.
  void ApplyRanges();
  // The selected line and the lookup, over the curves.
  void Marks();
  qreal Dot() const;  // marker size, from the font

  PlotData data_;
  QChart* chart_;
  QChartView* view_;
  QCheckBox* logX_;
  QCheckBox* logY_;
  std::vector<QXYSeries*> marks_;
};

}  // namespace varnex
