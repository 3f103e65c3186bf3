// The plots and the printing of the collector live in a module of their own,
// libvarnex_plots.so, loaded the first time one of them is needed: the chart
// and print libraries then cost a start nothing.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "tables/table_plot.h"

namespace varnex {

// A plot of a table or a register range, with its log-axis boxes. The wheel
// zooms, a drag pans, a double click shows all again.
class PlotView : public QWidget {
 public:
  using QWidget::QWidget;
  // Draws data; the zoom stays while the points are the same ones.
  virtual void Show(const PlotData& data) = 0;
};

// The build's value, made at configure time from the version, this header,
// the plot data's header and the compiler: a module of another build is refused.
#ifndef VARNEX_PLOTS_ABI
#error "VARNEX_PLOTS_ABI comes from the build (CMakeLists.txt)"
#endif
constexpr const char* kPlotsAbi = VARNEX_PLOTS_ABI;

struct PlotsModule {
  const char* abi;  // first: it is read before anything else of the table
  // A plot named objectName (its log boxes are LOGXcheckbox, LOGYcheckbox).
  PlotView* (*newPlot)(QWidget* parent, const char* objectName);
  // The lines as fixed-pitch text on A4 pages, each under a header with title
  // and page number; the PDF's bytes into pdf. False with error when it failed.
  bool (*renderPdf)(const std::vector<std::string>& lines, const std::string& title,
                    std::string& pdf, std::string& error);
  // The platform's print dialog, then the same pages on the chosen printer.
  // False when cancelled.
  bool (*print)(QWidget* parent, const std::vector<std::string>& lines, const std::string& title);
};

// The module's one entry point.
extern "C" const PlotsModule* varnex_plots_module();

// The module, loaded at the first call from beside the executable or from the
// installed lib folder; null with why when it is missing or of another build.
const PlotsModule* Plots(std::string* why = nullptr);
// The same from the given folders only (tests).
const PlotsModule* LoadPlotsFrom(const std::vector<std::string>& folders, std::string& why);

}  // namespace varnex
