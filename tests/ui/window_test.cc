// The whole window: every control as a widget of its kind in its window, the
// regions at the smallest and largest size, captions that fit, the keyboard,
// the register entry window, CheckBox1 and the version click.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <set>

#include "ui/colours.h"
#include "ui/mainwindow.h"
#include "ui/updown.h"

namespace varnex {
namespace {

bool IsKind(QWidget* w, ControlKind k) {
  switch (k) {
    case ControlKind::Button:
      return qobject_cast<QPushButton*>(w);
    case ControlKind::CheckBox:
      return qobject_cast<QCheckBox*>(w);
    case ControlKind::RadioButton:
      return qobject_cast<QRadioButton*>(w);
    case ControlKind::Label:
      return qobject_cast<QLabel*>(w);
    case ControlKind::ListBox:
      return qobject_cast<QListWidget*>(w);
    case ControlKind::Edit:
      return qobject_cast<QLineEdit*>(w);
    case ControlKind::ComboBox:
      return qobject_cast<QComboBox*>(w);
    case ControlKind::Memo:
      return qobject_cast<QPlainTextEdit*>(w);
    case ControlKind::Panel:
      return qobject_cast<QFrame*>(w);
    case ControlKind::UpDown:
      return qobject_cast<UpDownArrows*>(w);
    case ControlKind::TrackBar:
      return qobject_cast<QSlider*>(w);
    case ControlKind::Window:
      return w->isWindow();
  }
  return false;
}

// The window that holds a control of this form.
QWidget* FormOf(MainWindow& w, const std::string& form) {
  if (form == "Form1") return &w;
  return w.findChild<QWidget*>(QString::fromStdString(form));
}

// Every widget bound to a control, visible within the main window.
std::vector<QWidget*> ShownControls(MainWindow& w) {
  std::vector<QWidget*> out;
  for (QWidget* c : w.findChildren<QWidget*>())
    if (c->property("control").isValid() && c->isVisibleTo(&w) && c->window() == &w)
      out.push_back(c);
  return out;
}

QRect InWindow(MainWindow& w, QWidget* c) { return QRect(c->mapTo(&w, QPoint(0, 0)), c->size()); }

class WindowTest : public ::testing::Test {
 protected:
  MainWindow w{NumLocale{}};
  void SetUp() override { w.show(); }
  void Size(int width, int height) {
    w.resize(width, height);
    QApplication::processEvents();
  }
  template <class T>
  T* Child(const char* name, QWidget* in = nullptr) {
    T* c = (in ? in : &w)->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
};

TEST_F(WindowTest, EveryControlIsAWidgetOfItsKindInItsWindow) {
  int count = 0;
  // The print collector window's own controls: that window has a class of its own.
  const std::set<std::string> collector = {"Form3",
                                           "Memo1",
                                           "SpeedButton1",
                                           "WRITETOFILEButton",
                                           "PRINTFILEnameEdit",
                                           "THISPAGELINESliabe",
                                           "TOTALlINESlabel",
                                           "IPanel"};
  for (const Control& c : w.calc().controls.All()) {
    if (collector.count(c.name)) continue;
    QWidget* form = FormOf(w, c.form);
    ASSERT_NE(form, nullptr) << c.form;
    if (c.kind == ControlKind::Window) {
      EXPECT_TRUE(IsKind(form, c.kind)) << c.name;
      continue;
    }
    const std::size_t dot = c.name.find('.');
    const std::string bare = dot == std::string::npos ? c.name : c.name.substr(dot + 1);
    QWidget* widget = nullptr;
    for (QWidget* x : form->findChildren<QWidget*>(QString::fromStdString(bare)))
      if (x->property("control").toString().toStdString() == c.name) widget = x;
    ASSERT_NE(widget, nullptr) << c.name << " has no widget in " << c.form;
    EXPECT_TRUE(IsKind(widget, c.kind)) << c.name;
    EXPECT_EQ(widget->window(), form) << c.name;
    ++count;
  }
  // Names of the keyboard, the register entry window and the window switches.
  for (const char* name :
       {"QWERTpanel",   "Panel4",        "Abutton",          "Tebutton",      "NINbutton",
        "DOTbutton",    "DOTcheckbox",   "VERSALIAcheckbox", "BKbutton",      "SPACEbutton",
        "jsmallbutton", "CheckBox1",     "HELPscreen",       "Version",       "Panel1",
        "Panel2",       "Panel3",        "Panel6",           "Panel7",        "Panel9",
        "StackView",    "ENTRYComboBox", "RegsView",         "TABELLENbrett", "DEGPIadioGroup"})
    EXPECT_NE(w.findChild<QWidget*>(name), nullptr) << name;
  QWidget* form4 = w.findChild<QWidget*>("Form4");
  for (const char* name : {"Panel1", "Panel2", "Panel3", "Edit1", "UpDown1", "UpDown4", "UpDown5",
                           "ENTRY3combobox", "NUMMER3label", "FloatFormatBar1", "FFLabel1",
                           "FloatEdit1", "FloatFdit1", "DESCRIPT2label", "Probe"})
    EXPECT_NE(form4->findChild<QWidget*>(name), nullptr) << name;
  EXPECT_GT(count, 200);
}

TEST_F(WindowTest, RegionsUncoverWholeAndNothingOverlapsOrIsCut) {
  struct SizeCase {
    int width, height;
    bool stack, registers, keyboard;
  } sizes[] = {{627, 345, true, false, false},
               {625, 345, true, false, false},
               {930, 500, true, true, false},
               {1200, 800, true, true, true}};
  for (const SizeCase& s : sizes) {
    Size(s.width, s.height);
    EXPECT_EQ(w.findChild<QWidget*>("StackView")->isVisible(), s.stack) << s.width;
    EXPECT_EQ(w.findChild<QWidget*>("RegsView")->isVisible(), s.registers) << s.width;
    EXPECT_EQ(w.findChild<QWidget*>("QWERTpanel")->isVisible(), s.keyboard) << s.width;
    const QRect client(w.centralWidget()->mapTo(&w, QPoint(0, 0)), w.centralWidget()->size());
    const std::vector<QWidget*> shown = ShownControls(w);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const QRect a = InWindow(w, shown[i]);
      EXPECT_TRUE(client.contains(a))
          << shown[i]->objectName().toStdString() << " is cut at " << s.width << "x" << s.height;
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        if (shown[i]->isAncestorOf(shown[j]) || shown[j]->isAncestorOf(shown[i])) continue;
        EXPECT_FALSE(a.intersects(InWindow(w, shown[j])))
            << shown[i]->objectName().toStdString() << " overlaps "
            << shown[j]->objectName().toStdString();
      }
    }
  }
}

TEST_F(WindowTest, CaptionsFitTheirButtons) {
  for (bool hyper : {false, true}) {
    w.findChild<QRadioButton*>(hyper ? "HyperRadiobutton" : "DEGradiobutton")->click();
    for (auto size : {QSize(627, 345), QSize(1200, 800)}) {
      Size(size.width(), size.height());
      for (QWidget* c : ShownControls(w)) {
        auto* b = qobject_cast<QAbstractButton*>(c);
        if (!b || b->text().isEmpty()) continue;
        int room = b->width();
        if (!qobject_cast<QPushButton*>(b)) room -= 20;  // the box or circle beside the text
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 4, room)
            << b->objectName().toStdString() << " \"" << b->text().toStdString() << "\"";
      }
    }
  }
}

TEST_F(WindowTest, EveryButtonAndBoxHasATooltip) {
  for (QWidget* c : w.findChildren<QAbstractButton*>()) {
    if (c->property("control").isValid()) {
      EXPECT_FALSE(c->toolTip().isEmpty()) << c->objectName().toStdString();
    }
  }
}

TEST_F(WindowTest, KeyboardKeysTypeWithTheirCase) {
  auto* box = Child<QComboBox>("ENTRYComboBox");
  Child<QPushButton>("Qbutton")->click();
  Child<QCheckBox>("VERSALIAcheckbox")->click();
  Child<QPushButton>("Qbutton")->click();
  Child<QPushButton>("DegButton")->click();
  Child<QCheckBox>("DOTcheckbox")->click();
  EXPECT_EQ(Child<QPushButton>("DOTbutton")->text().toStdString(), ".");
  Child<QPushButton>("DOTbutton")->click();
  Child<QPushButton>("N5button")->click();
  EXPECT_EQ(box->lineEdit()->text().toStdString(), "Qq\xC2\xB0.5");
  Child<QPushButton>("BKbutton")->click();
  EXPECT_EQ(box->lineEdit()->text().toStdString(), "Qq\xC2\xB0.");
  // A key typed on a button lands in the entry line; Enter there confirms.
  box->lineEdit()->clear();
  w.calc().SetEntryText("");
  QTest::keyClick(Child<QPushButton>("DUPbutton"), Qt::Key_7);
  QTest::keyClick(Child<QPushButton>("DUPbutton"), Qt::Key_Return);
  EXPECT_EQ(w.calc().stack.DataStack[0].Re, 7);
}

TEST_F(WindowTest, RegisterEntryWindowStoresAndColoursItsLines) {
  QWidget* form4 = w.findChild<QWidget*>("Form4");
  EXPECT_FALSE(form4->isVisible());
  Child<QCheckBox>("CheckBox1")->click();
  EXPECT_TRUE(form4->isVisible());
  EXPECT_EQ(form4->windowTitle().toStdString(), "Varnex convenient register value input");
  EXPECT_FALSE(form4->windowFlags() & Qt::WindowCloseButtonHint);

  auto* edit = Child<QLineEdit>("Edit1", form4);
  edit->selectAll();
  QTest::keyClicks(edit, "12x");  // digits only
  EXPECT_EQ(edit->text().toStdString(), "12");
  auto* panel = Child<QFrame>("Panel1", form4);
  const QColor grey = panel->palette().color(QPalette::Window);
  auto* entry = Child<QComboBox>("ENTRY1combobox", form4);
  entry->lineEdit()->selectAll();
  QTest::keyClicks(entry->lineEdit(), "2*PI");
  const QColor blue = panel->palette().color(QPalette::Window);
  EXPECT_NE(grey, blue);
  QTest::keyClick(entry->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(panel->palette().color(QPalette::Window), grey);
  EXPECT_EQ(entry->itemText(0).toStdString(), " 12 *0+2*PI");
  EXPECT_EQ(w.calc().regs.RegCells[12].Re, 2 * kPi);
  // The main register view follows at the next tick of its timer.
  w.calc().IdleTimer2Timer();
  w.Redraw();
  EXPECT_EQ(Child<QListWidget>("RegsView")->currentRow(), 12);

  // Line 0's print setting from the track bar and the small edits.
  Child<QSlider>("FloatFormatBar1", form4)->setValue(2);
  EXPECT_EQ(Child<QLabel>("FFLabel1", form4)->text().toStdString(), "f");
  entry->lineEdit()->selectAll();
  QTest::keyClicks(entry->lineEdit(), "1");
  QTest::keyClick(entry->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(w.calc().regs.RegProps[12].Format, 2);

  Child<QCheckBox>("CheckBox1")->click();
  EXPECT_FALSE(form4->isVisible());
}

// The loop example as a user runs it: the timer steps the script, each number
// line waits in the entry line for ENTER and "cont".
TEST_F(WindowTest, ScriptRunsUnderTheTimerAndWaitsAtNumberLines) {
  std::vector<std::string>& lines = w.app().script.ScriptLines;
  lines.clear();
  for (const char* body : {">START", " 5", " 2", "-DO (001)", ".I", "-LOOP (001)", ">END"})
    lines.push_back(std::string("d a!^    ") + body);
  w.Redraw();
  auto* line = Child<QComboBox>("ENTRYComboBox")->lineEdit();
  auto runs = [&] { return w.calc().scriptStatus == ScriptStatus::Run; };
  Child<QPushButton>("SRUNbutton")->click();
  for (const char* prompt : {"5", "2"}) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runs(); }, 5000));
    EXPECT_EQ(line->text().trimmed().toStdString(), prompt);
    Child<QPushButton>("ENTRYbutton")->click();
    Child<QPushButton>("SSLOWbutton")->click();
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return !runs(); }, 5000));
  const auto* view = Child<QListWidget>("StackView");
  std::vector<std::string> top;
  for (int i = 0; i < 3; ++i) top.push_back(view->item(i)->text().trimmed().toStdString());
  EXPECT_EQ(top, (std::vector<std::string>{"4", "3", "2"}));
  EXPECT_EQ(w.calc().stack.StackDepth, 3);
}

TEST_F(WindowTest, VersionClickOffersTheDownloadAddress) {
  w.calc().DownloadAddress = "https://example.org/varnex";
  QTest::mouseClick(Child<QLabel>("Version"), Qt::LeftButton);
  auto* line = Child<QComboBox>("ENTRYComboBox")->lineEdit();
  EXPECT_EQ(line->text().toStdString(), "https://example.org/varnex");
  EXPECT_EQ(line->selectedText().toStdString(), "https://example.org/varnex");
}

}  // namespace
}  // namespace varnex

namespace varnex {
namespace {

TEST(Colours, MeaningfulColoursReadOnLightAndDarkThemes) {
  const QPalette light(QColor(239, 239, 239)), dark(QColor(45, 45, 48));
  EXPECT_EQ(EntryPanel(light, false), QColor(223, 223, 223));
  EXPECT_EQ(EntryPanel(light, true), QColor(166, 202, 240));
  EXPECT_EQ(GradientBase(light), QColor(185, 209, 234));
  for (bool sky : {false, true}) EXPECT_LT(EntryPanel(dark, sky).lightness(), 110) << sky;
  EXPECT_NE(EntryPanel(dark, false), EntryPanel(dark, true));
  EXPECT_LT(GradientBase(dark).lightness(), 110);
  EXPECT_GT(WarningText(dark).lightness(), WarningText(light).lightness());
}

}  // namespace
}  // namespace varnex
