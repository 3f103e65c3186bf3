// The whole window: every control as a widget of its kind in its window, the
// regions shown on demand and remembered, the keyboard and keypad, the
// register entry window, CheckBox1 and the version click.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <memory>
#include <set>

#include "ui/colours.h"
#include "ui/linedelegate.h"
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

class WindowTest : public ::testing::Test {
 protected:
  MainWindow w{NumLocale{}};
  void SetUp() override {
    w.SetShownRegions(MainWindow::RegionKeys());
    w.show();
  }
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
  // The register entry window is built when first shown.
  EXPECT_EQ(w.findChild<QWidget*>("Form4"), nullptr);
  Child<QCheckBox>("CheckBox1")->click();
  Child<QCheckBox>("CheckBox1")->click();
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

// The keypad works the stack from wherever typing goes; a command's caption
// typed out runs that command; Escape empties the line.
TEST_F(WindowTest, KeypadAndTypedCaptionsWorkTheStack) {
  // Keys reach an editable combo box first, which hands them to its editor.
  auto* box = Child<QComboBox>("ENTRYComboBox");
  QLineEdit* line = box->lineEdit();
  QTest::keyClicks(box, "3");
  QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClicks(box, "4");
  QTest::keyClick(box, Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(w.calc().stack.DataStack[0].Re, 7);
  EXPECT_EQ(w.calc().stack.StackDepth, 1);
  EXPECT_TRUE(line->text().isEmpty());
  // On a button the keypad's * works too; the main keyboard's * still types.
  QTest::keyClicks(box, "6");
  QTest::keyClick(Child<QPushButton>("DUPbutton"), Qt::Key_Asterisk, Qt::KeypadModifier);
  EXPECT_EQ(w.calc().stack.DataStack[0].Re, 42);
  QTest::keyClick(box, Qt::Key_Asterisk);
  EXPECT_EQ(line->text().toStdString(), "*");
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_TRUE(line->text().isEmpty());
  EXPECT_TRUE(w.calc().EntryText.empty());
  // DUP and Enter twice: the first Enter moves to ENTER, the second runs DUP.
  QTest::keyClicks(box, "DUP");
  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClick(Child<QPushButton>("ENTRYbutton"), Qt::Key_Return);
  EXPECT_EQ(w.calc().stack.StackDepth, 2);
  EXPECT_EQ(w.calc().stack.DataStack[1].Re, 42);
}

// Regions are built when first shown; the window grows by what one needs and
// gives it back when it is hidden.
TEST(WindowRegions, ShowOnDemandAndTheWindowFollows) {
  MainWindow w{NumLocale{}};
  w.show();
  EXPECT_TRUE(w.ShownRegions().isEmpty());
  EXPECT_EQ(w.findChild<QWidget*>("RegsView"), nullptr);
  const QSize start = w.size();
  w.findChild<QAction*>("show_registers")->trigger();
  QApplication::processEvents();
  ASSERT_NE(w.findChild<QListWidget*>("RegsView"), nullptr);
  EXPECT_TRUE(w.findChild<QListWidget*>("RegsView")->isVisible());
  EXPECT_EQ(w.findChild<QListWidget*>("RegsView")->count(), 300);  // drawn when built
  EXPECT_GT(w.width(), start.width());
  EXPECT_EQ(w.ShownRegions(), QStringList{"registers"});
  w.ShowRegion("registers", false);
  EXPECT_EQ(w.size(), start);
  EXPECT_FALSE(w.findChild<QListWidget*>("RegsView")->isVisible());
}

// Size, position and the shown regions come back from the settings store in
// the user's config folder (a temporary one here), not from the state file.
TEST(WindowRegions, RememberedInTheSettingsStore) {
  const QString file = QSettings().fileName();
  ASSERT_TRUE(file.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME"))) << file.toStdString();
  {
    MainWindow w{NumLocale{}};
    w.RememberWindow(std::make_unique<QSettings>());
    w.show();
    w.SetShownRegions({"script", "help"});
    w.resize(1000, 700);
    w.close();
  }
  EXPECT_TRUE(QFile::exists(file));
  MainWindow again{NumLocale{}};
  again.RememberWindow(std::make_unique<QSettings>());
  EXPECT_EQ(again.ShownRegions(), (QStringList{"help", "script"}));
  EXPECT_EQ(again.size(), QSize(1000, 700));
  QFile::remove(file);
}

TEST_F(WindowTest, RegisterEntryWindowStoresAndColoursItsLines) {
  Child<QCheckBox>("CheckBox1")->click();
  QWidget* form4 = w.findChild<QWidget*>("Form4");
  ASSERT_NE(form4, nullptr);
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
  std::vector<std::string> lines;
  for (const char* body : {">START", " 5", " 2", "-DO (001)", ".I", "-LOOP (001)", ">END"})
    lines.push_back(std::string("d a!^    ") + body);
  w.app().script.SetLines(lines);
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

// A fast run of a long loop goes on between the window's events: a click on
// "stop" that waits in the event loop ends it, and the counter shows the steps.
TEST_F(WindowTest, FastRunAnswersStopAndShowsItsSteps) {
  ScriptEngine& s = w.app().script;
  s.SetLines({});
  for (const char* body :
       {">START", "f0", "f100000001", "f1", "-DO (001)", ".I", ".+", "-LOOP (001)", ">END"})
    s.AppendLine(std::string("d a!^    ") + body);
  w.Redraw();
  Child<QCheckBox>("FASTcheckbox")->click();
  ASSERT_TRUE(s.FASTcheckbox);
  auto runs = [&] { return w.calc().scriptStatus == ScriptStatus::Run; };
  auto* stop = Child<QPushButton>("SSTOPbutton");
  Child<QPushButton>("SRUNbutton")->click();
  // Far more steps than paced ticks would take in the same time pass while
  // the window answers its events.
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.StepCount > 1000; }, 60000));
  ASSERT_TRUE(runs());
  stop->click();
  ASSERT_FALSE(runs());
  const int32_t steps = s.StepCount;
  EXPECT_LT(steps, 3 * 100000000);  // the loop did not end by itself
  QApplication::processEvents();
  EXPECT_EQ(s.StepCount, steps);
  EXPECT_EQ(Child<QLabel>("Label3")->text().toStdString(), s.Label3());
  EXPECT_NE(s.Label3().find(std::to_string(steps)), std::string::npos) << s.Label3();
  // The cursor shows the line that runs next: one of the loop's body.
  const int cursor = Child<QListWidget>("SCRIPTlistbox")->currentRow();
  EXPECT_GE(cursor, 5);
  EXPECT_LE(cursor, 7);

  // Escape, pressed on any control of the window, stops it as well: a
  // button, the entry line (whose text stays), the script list, the word line.
  w.calc().SetEntryText("12");
  w.Redraw();
  QWidget* keyed[] = {stop, Child<QComboBox>("ENTRYComboBox")->lineEdit(),
                      Child<QListWidget>("SCRIPTlistbox"),
                      Child<QComboBox>("WORDcombobox")->lineEdit()};
  for (QWidget* on : keyed) {
    const int32_t before = s.StepCount;
    Child<QPushButton>("SSLOWbutton")->click();  // "cont"
    ASSERT_TRUE(runs());
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.StepCount > before + 1000; }, 60000));
    QTest::keyClick(on, Qt::Key_Escape);
    EXPECT_FALSE(runs()) << on->objectName().toStdString();
  }
  EXPECT_EQ(w.calc().EntryText, "12");
}

// Each register line shows its name beside the value, drawn as a second
// column; the line's own text stays the engine's.
TEST_F(WindowTest, TheRegisterViewShowsNames) {
  w.calc().IdleTimer2Timer();  // the first tick, which selects register 0
  w.Redraw();
  auto* view = Child<QListWidget>("RegsView");
  ASSERT_EQ(view->count(), 300);
  EXPECT_EQ(view->item(3)->data(kNoteRole).toString().toStdString(), "edit here");
  EXPECT_EQ(view->item(3)->text().toStdString(), w.calc().RegsViewLine(3));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualItemRect(view->item(5)).center());
  auto* name = Child<QLineEdit>("REGEDedit");
  name->setFocus();
  name->selectAll();
  QTest::keyClicks(name, "volts");
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_EQ(view->item(5)->data(kNoteRole).toString().toStdString(), "volts");
  EXPECT_EQ(view->item(5)->text().toStdString(), w.calc().RegsViewLine(5));
  EXPECT_EQ(view->item(5)->data(Qt::AccessibleTextRole).toString().toStdString(), "5 0, volts");
}

// IdleTimer2 ticks only while it has something to do: the first tick after
// the start, then while the register entry window is shown.
TEST_F(WindowTest, IdleTimer2RestsWhenItHasNothingToDo) {
  auto* timer = w.findChild<QTimer*>("IdleTimer2");
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  w.calc().IdleTimer2Timer();  // as its tick does
  w.Redraw();
  EXPECT_FALSE(timer->isActive());
  Child<QCheckBox>("CheckBox1")->click();
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 200);
  Child<QCheckBox>("CheckBox1")->click();
  EXPECT_FALSE(timer->isActive());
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
