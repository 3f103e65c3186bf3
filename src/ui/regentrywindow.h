// The register entry window Form4: three lines that store values straight into
// registers. Shown and hidden by CheckBox1 of the main window; no close box.
#pragma once

#include <QWidget>

#include "ui/keyboardpanel.h"

namespace varnex {

class RegEntryForm : public QWidget {
  Q_OBJECT
 public:
  // Widgets come from make, bound to the register entry window's controls.
  RegEntryForm(const WidgetMaker& make, QWidget* parent);
  // The main window closes: this one goes with it and no longer refuses to close.
  void CloseWithMain();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  bool ending_ = false;
};

}  // namespace varnex
