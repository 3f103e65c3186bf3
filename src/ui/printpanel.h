// The print panel of the main window (Panel8): print modes, the register range
// edits with their up-downs, the TOS print format, PRINT and the two boxes.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "print/printer.h"

namespace varnex {

// make(name) creates the main window's widget bound to that control.
QWidget* BuildPrintPanel(QWidget* parent, Printer& printer, ControlRegistry& controls,
                         const std::function<QWidget*(const std::string&)>& make);

}  // namespace varnex
