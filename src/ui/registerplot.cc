/*
 * Plots a range of registers in a window of its own. Make is the only way to get one: it needs the
 * plots module, creates the view and the window around it, and draws once. Each Refresh reads the
 * printer's two range texts anew, so edits made in between show up only then. The register store
 * and the printer are held by reference and must outlive the window.
 */
#include "ui/registerplot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/plots_api.h"

namespace varnex {

RegisterPlotWindow* RegisterPlotWindow::Make(const RegisterStore& regs, const Printer& printer,
                                             QWidget* parent, std::string& why) {
  const PlotsModule* m = Plots(&why);
  if (!m) return nullptr;
  auto* w = new RegisterPlotWindow(regs, printer, m->newPlot(nullptr, "REGISTERplot"), parent);
  w->Refresh();
  return w;
}

RegisterPlotWindow::RegisterPlotWindow(const RegisterStore& regs, const Printer& printer,
                                       PlotView* view, QWidget* parent)
    : QWidget(parent, Qt::Window), regs_(regs), printer_(printer), view_(view) {
  setObjectName("RegisterPlotWindow");
  setWindowTitle("registers from..until");
  auto* col = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  range_ = new QLabel(this);
  range_->setObjectName("REGPLOTlabel");
  auto* refresh = new QPushButton("refresh", this);
  refresh->setObjectName("REGPLOTrefreshbutton");
  refresh->setToolTip("plot the registers of the print panel's from..until again");
  connect(refresh, &QPushButton::clicked, this, [this] { Refresh(); });
  row->addWidget(range_, 1);
  row->addWidget(refresh);
  col->addLayout(row);
  // The view was created without a parent; from here on the window owns it.
  view_->setParent(this);
  col->addWidget(view_, 1);
  resize(view_->minimumSize() * 1.5);
}

void RegisterPlotWindow::Refresh() {
  const int from = Printer::RangeText(printer_.PRINTfromregEdit);
  const int until = Printer::RangeText(printer_.PRINTuntilregEdit);
  const PlotData data = RegisterPlot(regs_, from, until);
  // An error takes the place of the range in the label, and the view is given the data in either
  // case.
  range_->setText(data.error.empty() ? QStringLiteral("registers %1 .. %2").arg(from).arg(until)
                                     : QString::fromStdString(data.error));
  view_->Show(data);
}

}  // namespace varnex
