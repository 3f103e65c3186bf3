// The print collector window "Printer text prepare" (Form3): draws the
// collector's text model and forwards each event to one of its operations.
#pragma once

#include <QWidget>
#include <functional>

#include "engine/controls.h"
#include "engine/host.h"
#include "print/collector.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace varnex {

class CollectorWindow : public QWidget {
 public:
  // A window of its own, owned by parent; afterEvent redraws what an event changed.
  CollectorWindow(PrintCollector& model, ControlRegistry& controls, Host& host, QWidget* parent,
                  std::function<void()> afterEvent);
  // Redraws the collector when the dirty regions include it.
  void Redraw(uint32_t dirty);
  // The main window closes: unsaved text is offered for saving first; false
  // when it stays unsaved, and the main window then stays open.
  bool CloseWithMain();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Click(const char* control);
  // print... and PDF...: the text on paper or into a PDF file (plots module).
  void Print();
  void Pdf();
  int CursorPos() const;

  PrintCollector& model_;
  ControlRegistry& controls_;
  Host& host_;
  std::function<void()> afterEvent_;
  QPlainTextEdit* memo_;
  QLabel* total_;
  QLabel* pos_;
  QLineEdit* name_;
  bool ending_ = false;
};

}  // namespace varnex
