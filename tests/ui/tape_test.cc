// The paper tape region and the undo keys of the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "ui/child_widget.h"
#include "ui/mainwindow.h"

namespace varnex {
namespace {

// Gives each test its own window, shown and active, and helpers that type into it and read
// registers straight from the calculator.
class TapeWindow : public ::testing::Test {
 protected:
  MainWindow w{NumLocale{}};
  void SetUp() override {
    w.show();
    QApplication::setActiveWindow(&w);
    // Activation arrives through the event loop, so it is waited for; keyboard focus depends on
    // it. A failure here keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  QLineEdit* Line() { return Child<QComboBox>(w, "ENTRYComboBox")->lineEdit(); }
  // Typed into the entry line, then ENTER.
  void Enter(const char* text) {
    QTest::keyClicks(Line(), text);
    Child<QPushButton>(w, "ENTRYbutton")->click();
  }
  Ext Reg(int n) { return w.calc().regs.RegCells[n].Re; }
};

TEST_F(TapeWindow, IsBuiltOnlyWhenShown) {
  // Looked up directly, because Child would report the missing list as a failure.
  EXPECT_EQ(w.findChild<QListWidget*>("TAPElist"), nullptr);
  w.ShowRegion("tape", true);
  EXPECT_NE(Child<QListWidget>(w, "TAPElist"), nullptr);
}

// Ctrl+Z in the entry line after a store brings the register's old value
// back; the tape keeps the step, greyed, until redone.
TEST_F(TapeWindow, CtrlZUndoesAStoreAndGreysItsStep) {
  w.ShowRegion("registers", true);
  w.ShowRegion("tape", true);
  auto* tape = Child<QListWidget>(w, "TAPElist");
  Enter("5");
  Enter("12");
  // The top of the stack names the register and the value lies below it: 5, then 12, stores 5 in
  // register 12. That makes three steps, so the store is row 2 of the tape.
  Child<QPushButton>(w, "STOREbutton")->click();
  ASSERT_EQ(Reg(12), 5);
  ASSERT_EQ(tape->count(), 3);
  const QColor normal = tape->item(2)->foreground().color();
  EXPECT_EQ(normal, tape->palette().color(QPalette::Active, QPalette::Text));
  Line()->setFocus();
  // Leaves unconfirmed text in the line, so that Ctrl+Z has to choose between the text and the
  // calculator's last step.
  QTest::keyClicks(Line(), "7");
  QTest::keyClick(Line(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Reg(12), 0);
  EXPECT_EQ(Line()->text().toStdString(), "7");  // the text is not the one undone
  ASSERT_EQ(tape->count(), 3);
  EXPECT_TRUE(tape->item(2)->text().endsWith("(undone)"));
  EXPECT_NE(tape->item(2)->foreground().color(), normal);
  EXPECT_EQ(tape->item(2)->foreground().color(),
            tape->palette().color(QPalette::Disabled, QPalette::Text));
  // The current row is the last step still in force, here the entry of 12.
  EXPECT_EQ(tape->currentRow(), 1);
  QTest::keyClick(Line(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Reg(12), 5);
  EXPECT_FALSE(tape->item(2)->text().endsWith("(undone)"));
  QTest::keyClick(Line(), Qt::Key_Z, Qt::ControlModifier);
  // Ctrl+Shift+Z redoes just as Ctrl+Y does: the undo before it set the register to 0, and this
  // brings back 5.
  QTest::keyClick(Line(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Reg(12), 5);
  Child<QPushButton>(w, "UNDObutton")->click();
  EXPECT_EQ(Reg(12), 0);
}

// A click (to focus the tape, say) only picks a line; a double click goes
// there, and so does Enter on the line picked with the keys.
TEST_F(TapeWindow, ADoubleClickOrEnterGoesToALineAndCtrlCCopiesTheTape) {
  w.ShowRegion("tape", true);
  auto* tape = Child<QListWidget>(w, "TAPElist");
  EXPECT_EQ(Child<QLabel>(w, "TAPEheading")->text().toStdString(), "paper tape");
  for (const char* v : {"1", "2", "3"}) Enter(v);
  const QPoint first = tape->visualItemRect(tape->item(0)).center();
  QTest::mouseClick(tape->viewport(), Qt::LeftButton, {}, first);
  EXPECT_EQ(w.calc().stack.StackDepth, 3);
  EXPECT_EQ(tape->currentRow(), 0);
  EXPECT_FALSE(tape->item(1)->text().endsWith("(undone)"));
  QTest::mouseDClick(tape->viewport(), Qt::LeftButton, {}, first);
  EXPECT_EQ(w.calc().stack.StackDepth, 1);
  EXPECT_TRUE(tape->item(1)->text().endsWith("(undone)"));
  tape->setFocus();
  QTest::keyClick(tape, Qt::Key_Down);
  EXPECT_EQ(w.calc().stack.StackDepth, 1);
  QTest::keyClick(tape, Qt::Key_Return);
  EXPECT_EQ(w.calc().stack.StackDepth, 2);
  tape->setFocus();
  QTest::keyClick(tape, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), w.app().timeline.TapeText());
  EXPECT_EQ(QGuiApplication::clipboard()->text().count('\n'), 3);
}

}  // namespace
}  // namespace varnex
