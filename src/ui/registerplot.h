// A small window with the plot of the registers in the print panel's range
// (from..until), drawn again when its refresh button is pressed.
#pragma once

#include <QWidget>

#include "print/printer.h"

class QLabel;

namespace varnex {

class PlotView;

class RegisterPlotWindow : public QWidget {
 public:
  // Null when the plots module is missing (why says so).
  static RegisterPlotWindow* Make(const RegisterStore& regs, const Printer& printer,
                                  QWidget* parent, std::string& why);
  // The range as the edits hold it now.
  void Refresh();

 private:
  RegisterPlotWindow(const RegisterStore& regs, const Printer& printer, PlotView* view,
                     QWidget* parent);
  const RegisterStore& regs_;
  const Printer& printer_;
  PlotView* view_;
  QLabel* range_;
};

}  // namespace varnex
