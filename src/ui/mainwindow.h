// The main window: draws the engine's controls and forwards each event to one
// engine operation; after every event it redraws the regions the engine marked.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "ui/qthost.h"

class QVBoxLayout;
class QListWidget;
class QScrollArea;
class QSettings;
class QMenu;
class QPushButton;

namespace varnex {

class CollectorWindow;
class EscapeWatch;
class RegisterPlotWindow;
class ScriptTimer;
class TapePanel;
class TablePlots;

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
  // Stack lines the view always has room for, at any font, scale or screen.
  static constexpr int kStackLinesMin = 10;

  // The regions beside the calculator proper, by key ("registers", "help",
  // "keyboard", "print", "script", "tables", "statefile", "tape"). Showing one grows
  // the window by what it needs (within the screen), hiding it gives that back.
  static QStringList RegionKeys();
  QStringList ShownRegions() const;
  void ShowRegion(const QString& key, bool on);
  void SetShownRegions(const QStringList& keys);
  // Restores size, position and shown regions from settings now, and saves
  // them there at close. Without it the window remembers nothing.
  void RememberWindow(std::unique_ptr<QSettings> settings);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct RegionSlot {
    const char* key;
    const char* title;  // in the regions menu
    QWidget* (MainWindow::*build)();
    int column;   // of the pad; a column holds its regions in table order
    int stretch;  // the share of the column's spare height: 0 for keys that do not grow
    // Its switch; none: the next of Ctrl+1 .. Ctrl+9 in table order.
    QKeyCombination shortcut = {};
  };
  static const std::vector<RegionSlot>& RegionTable();
  // The plot of the print panel's register range, in its own small window.
  void ShowRegisterPlot();
  // The regions of the desk pad (mainlayout.cc).
  void BuildPad();
  QSize InitialSize() const;
  void FitToPad();
  // The largest client size that keeps the whole window, frame included,
  // on its screen where it stands: the window grows, it never moves.
  QSize RoomOnScreen() const;
  // A window partly off its screen (a remembered place on a screen since
  // changed) is moved and, if need be, shrunk until it is all on one.
  void BringOntoScreen();
  // Where another window of the program opened at the same place, this one
  // opens a little below and to the right; records where it opened.
  void StepAsideFromOthers();
  QWidget* BuildCalculator();  // the calculator proper, shown at the initial size
  QWidget* BuildRegisters();
  QWidget* BuildHelp();
  QWidget* BuildKeyboard();
  QWidget* BuildPrintRegion();
  QWidget* BuildScriptRegion();
  QWidget* BuildTables();
  QWidget* BuildStateFile();
  QWidget* BuildTape();
  QWidget* BuildBits();
  QWidget* BuildSolve();
  // The command buttons the table places in a panel, in table order.
  std::vector<std::string> PanelMembers(const char* panel) const;
  // A framed grid of buttons of one width, wide enough for every caption.
  QWidget* ButtonPanel(const char* name, int columns, const std::vector<std::string>& members);
  // The width of n average characters of the window's font.
  int Chars(double n) const;
  // Every caption a button may show.
  QStringList Captions(const Control& c) const;
  void SaveWindow();

  void BuildShownSatellites();
  QWidget* Make(const std::string& name);  // the widget for a control, bound to it
  void Update(const Control& c, QWidget* w);
  void AfterEvent() { Redraw(); }

  QtHost host_;
  std::unique_ptr<App> app_;
  std::map<std::string, QWidget*> widgets_;
  std::vector<std::pair<const Control*, QWidget*>> drawn_;  // what Redraw visits
  QScrollArea* scroll_ = nullptr;
  std::vector<QVBoxLayout*> columns_;  // the pad's columns, left to right
  QPushButton* regionsButton_ = nullptr;
  QMenu* regionsMenu_ = nullptr;                   // made when first opened
  QObject* entryBox_ = nullptr;                    // the entry line, for the keypad
  QObject* entryLine_ = nullptr;                   // and its editor
  std::map<std::string, QWidget*> regionWidgets_;  // built so far, by key
  std::map<std::string, QSize> regionGrowth_;      // what showing one added
  // While a region is built: the widgets made, to be drawn once it exists.
  std::vector<std::pair<std::string, QWidget*>>* fresh_ = nullptr;
  std::unique_ptr<QSettings> settings_;
  QString openAs_;  // this window among the open ones in the settings
  QTimer idleTimer2_;
  QTimer recoveryTimer_;                  // writes the recovery files after a change
  CollectorWindow* collector_ = nullptr;  // Form3, a child window, once first shown
  ScriptTimer* scriptTimer_ = nullptr;    // IdleTimer1
  TapePanel* tape_ = nullptr;             // the paper tape, once first shown
  std::unique_ptr<TablePlots> tablePlots_;
  RegisterPlotWindow* registerPlot_ = nullptr;  // made at its first use
  EscapeWatch* escapeWatch_ = nullptr;          // while a fast run goes on
};

}  // namespace varnex
