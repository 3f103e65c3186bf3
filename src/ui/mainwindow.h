// The main window: draws the engine's controls and forwards each event to one
// engine operation; after every event it redraws the regions the engine marked.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "ui/qthost.h"

class QGridLayout;
class QListWidget;

namespace varnex {

class CollectorWindow;
class RegEntryForm;
class ScriptTimer;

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
  // How long after a change the session reaches the recovery files.
  static constexpr int kRecoveryDelayMs = 2000;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The regions of the desk pad (mainlayout.cc).
  void BuildCanvas(QWidget* canvas);
  void ShowFittingRegions();
  QWidget* BuildCalculator();  // the calculator proper, shown at the initial size
  QWidget* BuildRegisters();
  QWidget* BuildHelp();
  QWidget* BuildKeyboardAndPrint();
  QWidget* BuildPrintRegion();
  QWidget* BuildScriptRegion();
  QWidget* BuildTables();
  QWidget* BuildStateFile();
  // The command buttons the table places in a panel, in table order.
  std::vector<std::string> PanelMembers(const char* panel) const;
  // A framed grid of buttons of one width, wide enough for every caption.
  QWidget* ButtonPanel(const char* name, int columns, const std::vector<std::string>& members,
                       int minWidth);
  // A button as wide as its widest caption, at least minWidth.
  QWidget* Button(const std::string& name, int minWidth);
  int CaptionWidth(const std::string& component) const;

  QWidget* Make(const std::string& name);  // the widget for a control, bound to it
  void Update(const Control& c, QWidget* w);
  void AfterEvent() { Redraw(); }

  QtHost host_;
  std::unique_ptr<App> app_;
  std::map<std::string, QWidget*> widgets_;
  std::vector<QWidget*> regions_;
  QTimer idleTimer2_;
  QTimer recoveryTimer_;  // writes the recovery files after a change
  CollectorWindow* collector_ = nullptr;  // Form3, a child window
  RegEntryForm* regEntry_ = nullptr;      // Form4, a child window
  ScriptTimer* scriptTimer_ = nullptr;    // IdleTimer1
};

}  // namespace varnex
