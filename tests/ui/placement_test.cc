// Where the window stands: it never moves by itself, grows only as far as the
// screen allows where it stands, comes back onto the screen from a remembered
// place off it, and a second window opens beside the first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "ui/mainwindow.h"

namespace varnex {
namespace {

// Until a pass of the event loop changes the window's place and size no more.
void Settle(QWidget& w) {
  for (int pass = 0; pass < 1000; ++pass) {
    const QRect before = w.frameGeometry();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    if (w.frameGeometry() == before) return;
  }
  ADD_FAILURE() << "the window never settled";
}

TEST(Placement, ATableLoadedOrARegionShownNeverMovesTheWindow) {
  MainWindow w{NumLocale{}};
  const QRect avail = w.screen()->availableGeometry();
  w.move(avail.left() + avail.width() / 2, avail.top() + 40);
  w.show();
  Settle(w);
  const QPoint at = w.pos();
  w.ShowRegion("tables", true);
  Settle(w);
  w.app().tables.LoadFile(w.app().tables.A, VARNEX_GOLDEN_DIR "/data/materials.RLIS");
  w.Redraw();
  Settle(w);
  EXPECT_EQ(w.pos(), at);
  for (const QString& key : MainWindow::RegionKeys()) {
    w.ShowRegion(key, true);
    Settle(w);
    EXPECT_EQ(w.pos(), at) << key.toStdString();
    // Grown only as far as the screen allows from where it stands.
    EXPECT_TRUE(avail.contains(w.frameGeometry())) << key.toStdString();
  }
}

TEST(Placement, ARememberedPlaceOffTheScreenComesBackOntoIt) {
  QTemporaryDir dir;
  const QString conf = dir.filePath("varnex.conf");
  QRect avail;
  {
    MainWindow w{NumLocale{}};
    avail = w.screen()->availableGeometry();
    w.RememberWindow(std::make_unique<QSettings>(conf, QSettings::IniFormat));
    w.show();
    w.move(avail.right() - 100, avail.bottom() - 60);  // mostly off the screen
    Settle(w);
    w.close();
  }
  MainWindow again{NumLocale{}};
  again.RememberWindow(std::make_unique<QSettings>(conf, QSettings::IniFormat));
  again.show();
  Settle(again);
  EXPECT_TRUE(avail.contains(again.frameGeometry()))
      << again.frameGeometry().x() << "," << again.frameGeometry().y();
}

TEST(Placement, ASecondWindowOpensBesideTheFirst) {
  QTemporaryDir dir;
  const QString conf = dir.filePath("varnex.conf");
  {
    MainWindow w{NumLocale{}};
    w.RememberWindow(std::make_unique<QSettings>(conf, QSettings::IniFormat));
    w.show();
    w.move(200, 100);
    Settle(w);
    w.close();  // the place to come back to
  }
  MainWindow first{NumLocale{}};
  first.RememberWindow(std::make_unique<QSettings>(conf, QSettings::IniFormat));
  first.show();
  Settle(first);
  MainWindow second{NumLocale{}};
  second.RememberWindow(std::make_unique<QSettings>(conf, QSettings::IniFormat));
  second.show();
  Settle(second);
  EXPECT_EQ(first.frameGeometry().topLeft(), QPoint(200, 100));
  EXPECT_NE(second.frameGeometry().topLeft(), first.frameGeometry().topLeft());
  EXPECT_TRUE(second.screen()->availableGeometry().contains(second.frameGeometry()));
}

}  // namespace
}  // namespace varnex
