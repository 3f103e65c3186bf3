// The view format box and its digits reach the stack view; the bits region
// is shown and hidden like the others, with Ctrl+Shift+1.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "ui/child_widget.h"
#include "ui/mainwindow.h"

namespace varnex {
namespace {

std::string Line(QListWidget* view, int k) { return view->item(k)->text().toStdString(); }

TEST(NotationWindow, TheFormatBoxSwitchesTheStackViewsLines) {
  MainWindow w{NumLocale{}};
  w.show();
  auto* entry = Child<QComboBox>(w, "ENTRYComboBox");
  QTest::keyClicks(entry->lineEdit(), "0.0001034");
  Child<QPushButton>(w, "ENTRYbutton")->click();
  auto* view = Child<QListWidget>(w, "StackView");
  EXPECT_EQ(Line(view, 0), std::string(19, ' ') + "0.0001034");
  auto* format = Child<QComboBox>(w, "VIEWFORMATcombobox");
  ASSERT_EQ(format->count(), 7);
  EXPECT_FALSE(format->isEditable());
  format->activated(1);  // ENG, as a choice in the list
  EXPECT_EQ(format->currentText().toStdString(), "ENG");
  auto* digits = Child<QLineEdit>(w, "VIEWDIGITSedit");
  EXPECT_TRUE(digits->isEnabled());
  digits->setText("4");
  digits->editingFinished();
  EXPECT_EQ(Line(view, 0), std::string(22, ' ') + "103.4\xC2\xB5");
  format->activated(4);  // HEX: 0.0001034 is no integer, as in G
  EXPECT_FALSE(digits->isEnabled());
  EXPECT_EQ(Line(view, 0), std::string(19, ' ') + "0.0001034");
  QTest::keyClicks(entry->lineEdit(), "255");
  Child<QPushButton>(w, "ENTRYbutton")->click();
  EXPECT_EQ(Line(view, 0), std::string(24, ' ') + "0xFF");
}

TEST(NotationWindow, TheBitsRegionHasItsKeysAndItsShortcut) {
  MainWindow w{NumLocale{}};
  w.show();
  EXPECT_EQ(w.findChild<QPushButton*>("BITANDbutton"), nullptr);  // built when first shown
  auto* show = Child<QAction>(w, "show_bits");
  EXPECT_EQ(show->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1));
  show->trigger();
  for (const char* key : {"BITANDbutton", "BITORbutton", "BITXORbutton", "BITNOTbutton",
                          "BITSHLbutton", "BITSHRbutton"})
    EXPECT_TRUE(Child<QPushButton>(w, key)->isVisible()) << key;
  EXPECT_TRUE(w.ShownRegions().contains("bits"));
}

}  // namespace
}  // namespace varnex
