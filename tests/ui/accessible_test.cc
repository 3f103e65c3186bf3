// What a screen reader meets: every control of the windows, walked through
// QAccessible offscreen, has a name (its caption, or what it holds) and its
// tooltip as description.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ui/mainwindow.h"

namespace varnex {
namespace {

// The roles a user acts on or reads.
bool Interactive(QAccessible::Role r) {
  switch (r) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::StaticText:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
      return true;
    default:
      return false;
  }
}

// Every widget of the window and its satellites that a screen reader would
// stop at, with what it says about it.
void ExpectNamed(QWidget* window, std::vector<std::string>& unnamed) {
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->window() != window || !w->isVisibleTo(window)) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (!a || !Interactive(a->role())) continue;
    if (a->text(QAccessible::Name).trimmed().isEmpty())
      unnamed.push_back(window->objectName().toStdString() + "." + w->objectName().toStdString() +
                        " (" + w->metaObject()->className() + ")");
    if (!w->toolTip().isEmpty()) {
      EXPECT_EQ(a->text(QAccessible::Description), w->toolTip()) << w->objectName().toStdString();
    }
  }
}

TEST(Accessible, EveryControlHasANameAndItsTooltipAsDescription) {
  MainWindow w{NumLocale{}};
  w.SetShownRegions(MainWindow::RegionKeys());
  for (const char* box : {"PWIN3checkbox", "CheckBox1"})
    w.calc().controls.Find(box)->setChecked(true);
  w.Redraw();
  w.show();
  std::vector<std::string> unnamed;
  ExpectNamed(&w, unnamed);
  for (const char* name : {"Form3", "Form4"}) {
    QWidget* satellite = w.findChild<QWidget*>(name);
    ASSERT_NE(satellite, nullptr) << name;
    satellite->show();
    ExpectNamed(satellite, unnamed);
  }
  std::string all;
  for (const std::string& u : unnamed) all += u + "\n";
  EXPECT_TRUE(unnamed.empty()) << unnamed.size() << " without a name:\n" << all;
}

// A label reads what it holds with its text: "error: Entry?".
TEST(Accessible, ALabelSaysWhatItHoldsAndItsText) {
  MainWindow w{NumLocale{}};
  auto* error = w.findChild<QLabel*>("ERlabel");
  ASSERT_NE(error, nullptr);
  w.calc().SetEntryText("2*");
  w.calc().EntryConfirm(false);
  w.Redraw();
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(error);
  EXPECT_EQ(a->text(QAccessible::Name).toStdString(), "error: Entry?");
  auto* stack = w.findChild<QListWidget*>("StackView");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(stack)->text(QAccessible::Name).toStdString(),
            "stack");
}

}  // namespace
}  // namespace varnex
