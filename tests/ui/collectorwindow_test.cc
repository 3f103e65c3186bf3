// The print panel and the collector window wired to the printer.
#include "ui/collectorwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ui/mainwindow.h"

namespace varnex {
namespace {

TEST(CollectorWindow, PrintShowsTheWindowAndFillsTheMemo) {
  MainWindow w{NumLocale{}};
  w.ShowRegion("print", true);
  EXPECT_EQ(w.findChild<QWidget*>("Form3"), nullptr);  // built when first shown
  // The range fields are left untouched, so both ends are 0: the memo gets the heading "Registers
  // 0  -   0 " and one line more, hence the count of 2 below.
  w.findChild<QRadioButton*>("PRINTregisterRange")->click();
  w.findChild<QPushButton*>("PRINT1button")->click();
  // Found as a child of w, which therefore owns it: the raw pointers here hold only as long as w
  // does.
  auto* form = w.findChild<QWidget*>("Form3");
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->windowTitle().toStdString(), "Printer text prepare");
  auto* memo = form->findChild<QPlainTextEdit*>("Memo1");
  ASSERT_NE(memo, nullptr);
  // QFontInfo tells the face really in use, so a proportional substitute for the requested font
  // fails here.
  EXPECT_TRUE(QFontInfo(memo->font()).fixedPitch());
  EXPECT_EQ(memo->toPlainText().split('\n').first().toStdString(), "Registers   0  -   0 ");
  EXPECT_EQ(form->findChild<QLabel*>("TOTALlINESlabel")->text().toStdString(), "lines      2");
  EXPECT_EQ(w.findChild<QLineEdit*>("PRINTfromregEdit")->text().toStdString(), "  0 ");
  // Erase empties the memo; closing an empty collector only hides it.
  QTest::mouseClick(form->findChild<QWidget*>("SpeedButton1"), Qt::LeftButton);
  EXPECT_TRUE(memo->toPlainText().isEmpty());
  EXPECT_EQ(form->findChild<QLabel*>("TOTALlINESlabel")->text().toStdString(), "lines      0");
  // The form is asked again after close(), so closing must not delete it.
  form->close();
  EXPECT_FALSE(form->isVisible());
}

TEST(CollectorWindow, EnterInsertsNoBreakAndTheNameComesBack) {
  MainWindow w{NumLocale{}};
  // The box is set in the engine, not clicked; Redraw then has to build the window, or Form3 is
  // not found.
  w.calc().controls.Find("PWIN3checkbox")->setChecked(true);
  w.Redraw();
  auto* form = w.findChild<QWidget*>("Form3");
  ASSERT_NE(form, nullptr);
  auto* memo = form->findChild<QPlainTextEdit*>("Memo1");
  QTest::keyClicks(memo, "ab");
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, "c");
  EXPECT_EQ(memo->toPlainText().toStdString(), "abc");
  // Typing reaches the engine's control with no Redraw between; a break from Return would make
  // this two lines, "ab" and "c".
  EXPECT_EQ(w.calc().controls.Find("Memo1")->lines(), std::vector<std::string>{"abc"});
  auto* name = form->findChild<QLineEdit*>("PRINTFILEnameEdit");
  QTest::keyClicks(name, "x");
  // A plain line edit would now show the x; here the whole name stands again, all of it selected.
  EXPECT_EQ(name->text().toStdString(), "Varnexprint.txt");
  EXPECT_EQ(name->selectedText().toStdString(), "Varnexprint.txt");
}

}  // namespace
}  // namespace varnex
