// The window remembers its size, position and shown regions, the angle mode
// and the tables it had loaded in the desktop's settings store, apart from the
// calculator's state file (whose format holds none of them).
#include <signal.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <cerrno>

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
// "PID X Y" of each window open now, where it opened: a second one opens
// beside the first, not exactly on top of it.
constexpr const char* kOpen = "window/open";
constexpr int kCascade = 32;  // how far the next window opens from the last

bool Alive(qint64 pid) {
  return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

void MainWindow::BringOntoScreen() {
  const QScreen* s = QGuiApplication::screenAt(frameGeometry().center());
  if (!s) s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect avail = s->availableGeometry();
  const QSize edges = frameGeometry().size() - geometry().size();
  QRect frame = frameGeometry();
  if (frame.width() > avail.width() || frame.height() > avail.height()) {
    resize(size().boundedTo(avail.size() - edges));
    frame.setSize(frameGeometry().size());
  }
  QPoint at = frame.topLeft();
  at.setX(std::clamp(at.x(), avail.left(), avail.right() + 1 - frame.width()));
  at.setY(std::clamp(at.y(), avail.top(), avail.bottom() + 1 - frame.height()));
  if (at != frame.topLeft()) move(at);
}

void MainWindow::StepAsideFromOthers() {
  // Each window is "PID.N": its program's process and its number there.
  static int windows = 0;
  openAs_ = QStringLiteral("%1.%2").arg(QCoreApplication::applicationPid()).arg(++windows);
  QStringList open;
  QList<QPoint> taken;
  for (const QString& entry : settings_->value(kOpen).toStringList()) {
    const QStringList f = entry.split(' ');
    if (f.size() != 3 || !Alive(f[0].section('.', 0, 0).toLongLong())) continue;
    open << entry;
    taken << QPoint(f[1].toInt(), f[2].toInt());
  }
  QPoint at = frameGeometry().topLeft();
  for (int tries = 0; tries < 16 && taken.contains(at); ++tries) at += QPoint(kCascade, kCascade);
  if (at != frameGeometry().topLeft()) {
    move(at);
    BringOntoScreen();
  }
  const QPoint here = frameGeometry().topLeft();
  open << QStringLiteral("%1 %2 %3").arg(openAs_).arg(here.x()).arg(here.y());
  settings_->setValue(kOpen, open);
  settings_->sync();
}

void MainWindow::RememberWindow(std::unique_ptr<QSettings> settings) {
  settings_ = std::move(settings);
  if (!settings_) return;
  if (settings_->contains(kRegions)) SetShownRegions(settings_->value(kRegions).toStringList());
  // A geometry saved on a screen that is gone is moved onto this one by Qt.
  const QByteArray geometry = settings_->value(kGeometry).toByteArray();
  if (!geometry.isEmpty() && restoreGeometry(geometry)) {
    BringOntoScreen();
    StepAsideFromOthers();
  }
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
  // Once shown, the frame is known: a place restored without it may stand
  // partly off the screen.
  if (!event->spontaneous())
    QTimer::singleShot(0, this, [this] {
      FitToPad();
      BringOntoScreen();
    });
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
  if (!openAs_.isEmpty()) {
    QStringList open = settings_->value(kOpen).toStringList();
    open.erase(std::remove_if(open.begin(), open.end(),
                              [&](const QString& e) { return e.section(' ', 0, 0) == openAs_; }),
               open.end());
    settings_->setValue(kOpen, open);
  }
  settings_->sync();
}

}  // namespace varnex
