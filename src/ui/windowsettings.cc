// The window remembers its size, position and shown regions in the desktop's
// settings store, apart from the calculator's state file.
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QTimer>

#include "ui/mainwindow.h"

namespace varnex {

namespace {
constexpr const char* kGeometry = "window/geometry";
constexpr const char* kRegions = "window/regions";
}  // namespace

void MainWindow::RememberWindow(std::unique_ptr<QSettings> settings) {
  settings_ = std::move(settings);
  if (!settings_) return;
  if (settings_->contains(kRegions)) SetShownRegions(settings_->value(kRegions).toStringList());
  // A geometry saved on a screen that is gone is moved onto this one by Qt.
  const QByteArray geometry = settings_->value(kGeometry).toByteArray();
  if (!geometry.isEmpty()) restoreGeometry(geometry);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) QTimer::singleShot(0, this, [this] { FitToPad(); });
}

void MainWindow::SaveWindow() {
  if (!settings_) return;
  settings_->setValue(kGeometry, saveGeometry());
  settings_->setValue(kRegions, ShownRegions());
  settings_->sync();
}

}  // namespace varnex
