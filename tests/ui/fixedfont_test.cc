// The views' face: fixed-pitch even where the desktop names a proportional
// face as its fixed font.
#include "ui/fixedfont.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QListWidget>

#include "ui/mainwindow.h"

namespace varnex {
namespace {

TEST(ColumnFont, AProportionalDesktopFaceFallsBackToAMonospacedOne) {
  const QFont ordinary("DejaVu Sans", 11);
  const QFont proportional("DejaVu Sans", 9);
  ASSERT_FALSE(QFontInfo(proportional).fixedPitch());
  const QFont fallback = ColumnFont(ordinary, proportional);
  EXPECT_TRUE(QFontInfo(fallback).fixedPitch()) << QFontInfo(fallback).family().toStdString();
  EXPECT_EQ(fallback.pointSizeF(), 11);
  // A fixed-pitch desktop face is kept, at the ordinary size.
  const QFont kept = ColumnFont(ordinary, QFont("DejaVu Sans Mono", 9));
  EXPECT_EQ(QFontInfo(kept).family(), "DejaVu Sans Mono");
  EXPECT_EQ(kept.pointSizeF(), 11);
}

TEST(ColumnFont, TheViewsUseIt) {
  MainWindow w{NumLocale{}};
  w.SetShownRegions(MainWindow::RegionKeys());
  for (const char* view : {"StackView", "RegsView", "SCRIPTlistbox", "TAPElist", "Probe"}) {
    auto* list = w.findChild<QWidget*>(view);
    ASSERT_NE(list, nullptr) << view;
    EXPECT_TRUE(QFontInfo(list->font()).fixedPitch()) << view;
  }
}

}  // namespace
}  // namespace varnex
