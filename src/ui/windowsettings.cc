// The window remembers its size, position and shown regions, the angle mode
// and the tables it had loaded in the desktop's settings store, apart from the
// calculator's state file (whose format holds none of them).
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QTimer>

#include "ui/mainwindow.h"

namespace varnex {

namespace {
constexpr const char* kGeometry = "window/geometry";
constexpr const char* kRegions = "window/regions";
// "deg" or "rad": the unit of "°" and "π"; "h" keeps the unit chosen last.
constexpr const char* kAngleUnit = "calculator/angleUnit";
constexpr const char* kHyperbolic = "calculator/hyperbolic";
constexpr const char* kViewFormat = "view/format";  // "G", "ENG", ... as the box lists them
constexpr const char* kViewSignificant = "view/significant";
constexpr const char* kViewDecimals = "view/decimals";
constexpr const char* kOneEnter = "entry/oneEnter";
constexpr const char* kTableA = "tables/A";
constexpr const char* kTableB = "tables/B";
}  // namespace

void MainWindow::RememberWindow(std::unique_ptr<QSettings> settings) {
  settings_ = std::move(settings);
  if (!settings_) return;
  if (settings_->contains(kRegions)) SetShownRegions(settings_->value(kRegions).toStringList());
  // A geometry saved on a screen that is gone is moved onto this one by Qt.
  const QByteArray geometry = settings_->value(kGeometry).toByteArray();
  if (!geometry.isEmpty()) restoreGeometry(geometry);
  // The next sin must be in the units the user left.
  if (settings_->value(kAngleUnit).toString() == "rad") calc().SetAngleMode(AngleMode::Pi);
  if (settings_->value(kHyperbolic).toBool()) calc().SetAngleMode(AngleMode::Hyper);
  ViewSettings view = calc().view;
  view.format =
      ViewFormatNamed(settings_->value(kViewFormat).toString().toStdString()).value_or(view.format);
  view.significant = settings_->value(kViewSignificant, view.significant).toInt();
  view.decimals = settings_->value(kViewDecimals, view.decimals).toInt();
  calc().SetView(view);
  if (settings_->value(kOneEnter).toBool())
    calc().controls.Find("ONEENTERcheckbox")->setChecked(true);
  // Tables come back when their files still exist; a file gone is skipped.
  TableLists& tables = app_->tables;
  for (auto [key, table] : {std::pair{kTableA, &tables.A}, std::pair{kTableB, &tables.B}}) {
    const QString path = settings_->value(key).toString();
    if (!path.isEmpty() && QFileInfo(path).isFile()) tables.LoadFile(*table, path.toStdString());
  }
  Redraw();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) QTimer::singleShot(0, this, [this] { FitToPad(); });
}

void MainWindow::SaveWindow() {
  if (!settings_) return;
  settings_->setValue(kGeometry, saveGeometry());
  settings_->setValue(kRegions, ShownRegions());
  settings_->setValue(kAngleUnit, calc().AngleFactor == 1 ? "rad" : "deg");
  settings_->setValue(kHyperbolic, calc().Hyper());
  settings_->setValue(kViewFormat, kViewFormatNames[static_cast<int>(calc().view.format)]);
  settings_->setValue(kViewSignificant, calc().view.significant);
  settings_->setValue(kViewDecimals, calc().view.decimals);
  settings_->setValue(kOneEnter, calc().ONEENTERcheckbox);
  settings_->setValue(kTableA, QString::fromStdString(app_->tables.A.path));
  settings_->setValue(kTableB, QString::fromStdString(app_->tables.B.path));
  settings_->sync();
}

}  // namespace varnex
