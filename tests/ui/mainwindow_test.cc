/*
 * Drives the main window through its widgets and checks what the stack view, the depth label and
 * the entry history show. Each test builds its own window, so no stack carries over. The main
 * function sets up the Qt process and the application object before the tests run, since no widget
 * can be built without one.
 */
#include "ui/mainwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "support/qt_test_env.h"
#include "ui/child_widget.h"

namespace varnex {
namespace {

TEST(MainWindow, ShowsThirtyTwoStackLinesAndCaption) {
  MainWindow w{NumLocale{}};
  EXPECT_EQ(w.windowTitle().toStdString(), "Varnex Reverse Polish Notation calculator");
  auto* view = Child<QListWidget>(w, "StackView");
  ASSERT_EQ(view->count(), 32);
  // The last row holds the 0 right-aligned in 28 characters, 27 of them blanks.
  EXPECT_EQ(view->item(31)->text().toStdString(), std::string(27, ' ') + "0");
  EXPECT_EQ(Child<QLabel>(w, "STKDEPlabel")->text().toStdString(), "  0 ");
}

TEST(MainWindow, EntryAndRestoreRoundTrip) {
  MainWindow w{NumLocale{}};
  auto* box = Child<QComboBox>(w, "ENTRYComboBox");
  auto* view = Child<QListWidget>(w, "StackView");
  auto* enter = Child<QPushButton>(w, "ENTRYbutton");
  QTest::keyClicks(box->lineEdit(), "3");
  enter->click();
  QTest::keyClicks(box->lineEdit(), "4");
  enter->click();
  EXPECT_EQ(view->item(0)->text().trimmed().toStdString(), "4");
  EXPECT_EQ(Child<QLabel>(w, "STKDEPlabel")->text().toStdString(), "  2 ");
  // Restore swaps between two states: the first click goes from 4 back to 3, the second returns to
  // 4.
  Child<QPushButton>(w, "RESTOREbutton")->click();
  EXPECT_EQ(view->item(0)->text().trimmed().toStdString(), "3");
  Child<QPushButton>(w, "RESTOREbutton")->click();
  EXPECT_EQ(view->item(0)->text().trimmed().toStdString(), "4");
  EXPECT_EQ(box->itemText(0).toStdString(), "4");  // history, newest first
}

}  // namespace
}  // namespace varnex

int main(int argc, char** argv) {
  varnex::PrepareQtTestProcess();
  QApplication app(argc, argv);
  QApplication::setOrganizationName("varnex");
  QApplication::setApplicationName("varnex");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
