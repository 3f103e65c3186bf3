// The main window: draws the engine's controls and forwards each event to one
// engine operation; after every event it redraws the regions the engine marked.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/app.h"
#include "ui/qthost.h"

class QGridLayout;
class QListWidget;

namespace varnex {

class CollectorWindow;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // files: where the state is read now and written at close; none = no state.
  explicit MainWindow(NumLocale locale = LocaleFromSystem(),
                      std::optional<DataFiles> files = std::nullopt, QWidget* parent = nullptr);
  ~MainWindow() override;
  Calculator& calc() { return app_->calc; }
  App& app() { return *app_; }
  // Redraws what the engine marked dirty; called after every event.
  void Redraw();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildCalculator();              // the calculator proper, shown at the initial size
  QWidget* BuildSideColumn();              // registers and tables, uncovered by enlarging
  QWidget* Make(const std::string& name);  // the widget for a control, bound to it
  QWidget* Panel(const char* name, int columns, std::initializer_list<const char*> members,
                 int buttonWidth = 44);
  void Update(const Control& c, QWidget* w);
  void AfterEvent() { Redraw(); }

  QtHost host_;
  std::unique_ptr<App> app_;
  std::map<std::string, QWidget*> widgets_;
  QTimer idleTimer2_;
  CollectorWindow* collector_ = nullptr;  // Form3, a child window
};

}  // namespace varnex
