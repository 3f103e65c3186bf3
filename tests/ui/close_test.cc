// The window's start and close reach the state file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>

#include "support/modal_answers.h"
#include "ui/mainwindow.h"

namespace varnex {
namespace {

TEST(MainWindowFiles, ClosingSavesAndTheNextWindowStartsFromIt) {
  std::string dir = (std::filesystem::temp_directory_path() / "varnex_ui_XXXXXX").string();
  // mkdtemp fills in the XXXXXX within the string itself, so dir names the new folder only after
  // this call.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  {
    // The first window lives only in this block, so the next one can get its state from nowhere
    // but the files in dir.
    MainWindow w{NumLocale{}, FilesIn(dir)};
    auto* box = w.findChild<QComboBox*>("ENTRYComboBox");
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box->lineEdit(), "42");
    w.findChild<QPushButton*>("ENTRYbutton")->click();
    w.show();
    w.close();
  }
  EXPECT_TRUE(std::filesystem::exists(dir + "/Varnex.USAV"));
  MainWindow again{NumLocale{}, FilesIn(dir)};
  // The depth is set right-aligned in three places with a blank after it, so 1 reads "  1 ".
  EXPECT_EQ(again.findChild<QLabel*>("STKDEPlabel")->text().toStdString(), "  1 ");
  EXPECT_EQ(again.calc().stack.DataStack[0].Re, 42);
  std::filesystem::remove_all(dir);
}

TEST(MainWindowFiles, ASessionThatDiesComesBackOnTheNextStart) {
  std::string dir = (std::filesystem::temp_directory_path() / "varnex_ui_XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  {
    auto* w = new MainWindow{NumLocale{}, FilesIn(dir)};
    auto* box = w->findChild<QComboBox*>("ENTRYComboBox");
    QTest::keyClicks(box->lineEdit(), "1/3");
    w->findChild<QPushButton*>("ENTRYbutton")->click();
    // A little after the change the session is in the recovery files.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::filesystem::exists(dir + "/Varnex.USAV.recover"); }, 60000));
    delete w;  // gone without its close, as in a crash
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/Varnex.USAV"));
  // The next start asks, and Yes brings the session back.
  QString asked;
  ModalAnswers answer({[&asked](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    asked = box->text();
    // While the question waits, no timer of the window may spin: the
    // recovery timer, which any redraw can start, is paced already.
    int paced = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
      for (QTimer* t : top->findChildren<QTimer*>("RecoveryTimer")) {
        EXPECT_EQ(t->interval(), MainWindow::kRecoveryDelayMs);
        EXPECT_TRUE(t->isSingleShot());
        ++paced;
      }
    EXPECT_EQ(paced, 1);
    box->button(QMessageBox::Yes)->click();
  }});
  MainWindow again{NumLocale{}, FilesIn(dir)};
  EXPECT_TRUE(asked.startsWith("The last session ended without closing")) << asked.toStdString();
  EXPECT_EQ(again.calc().stack.DataStack[0].Re, 1.0L / 3);
  again.show();
  again.close();
  EXPECT_TRUE(std::filesystem::exists(dir + "/Varnex.USAV"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/Varnex.USAV.recover"));
  std::filesystem::remove_all(dir);
}

// Two windows on one folder: the second waits, takes the folder over once the
// first has closed, and at its own close keeps what the first saved, writing
// its state beside it with a message that names both files.
TEST(MainWindowFiles, ASecondWindowNeverSavesOverTheFirstOnesWork) {
  std::string dir = (std::filesystem::temp_directory_path() / "varnex_ui_XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  QString started, closed;
  ModalAnswers answers({[&](QWidget* w) {
                          started = qobject_cast<QMessageBox*>(w)->text();
                          qobject_cast<QMessageBox*>(w)->accept();
                        },
                        [&](QWidget* w) {
                          closed = qobject_cast<QMessageBox*>(w)->text();
                          qobject_cast<QMessageBox*>(w)->accept();
                        }});
  auto first = std::make_unique<MainWindow>(NumLocale{}, FilesIn(dir));
  MainWindow second{NumLocale{}, FilesIn(dir)};
  EXPECT_TRUE(started.startsWith("Another Varnex uses the folder")) << started.toStdString();
  // The state-file region is built when shown: its box is read from the engine.
  const Control* noBackup = second.calc().controls.Find("DONTbackupCheckBox");
  EXPECT_FALSE(noBackup->enabled());
  Cell v = first->calc().regs.RegCells[20];
  v.Re = 111;
  first->calc().regs.SetCell(20, v);
  first->show();
  first->close();
  first.reset();
  EXPECT_TRUE(QTest::qWaitFor([&] { return noBackup->enabled(); }, 60000));
  second.show();
  second.close();
  const std::string state = dir + "/Varnex.USAV";
  EXPECT_TRUE(closed.startsWith(QString::fromStdString("state saved as " + state + ".conflict-")))
      << closed.toStdString();
  EXPECT_TRUE(closed.contains(QString::fromStdString(": " + state + " is not what")));
  MainWindow again{NumLocale{}, FilesIn(dir)};
  EXPECT_EQ(again.calc().regs.RegCells[20].Re, 111);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace varnex

namespace varnex {
namespace {

// A window on the folder and the settings file, as the program starts one.
std::unique_ptr<MainWindow> Start(const std::string& dir) {
  auto w = std::make_unique<MainWindow>(NumLocale{}, FilesIn(dir));
  w->RememberWindow(std::make_unique<QSettings>(QString::fromStdString(dir + "/varnex.conf"),
                                                QSettings::IniFormat));
  w->show();
  return w;
}

// The next start comes back as the last one was left: the angle unit (the
// next sin must mean the same), the script it wrote at close, and the tables
// whose files are still there; a table file gone is skipped without a word.
TEST(MainWindowFiles, TheNextStartKeepsTheAngleUnitTheScriptAndTheTables) {
  std::string dir = (std::filesystem::temp_directory_path() / "varnex_ui_XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string table = dir + "/coil.RLIS";
  std::ofstream(table) << "1 mH = 0.001\n2 mH = 0.002\n";
  const std::vector<std::string> script = {"d a!^    >START", "d a!^    .noop", "d a!^    .DUP",
                                           "d a!^    .+", "d a!^    >END"};
  {
    auto w = Start(dir);
    w->findChild<QRadioButton*>("PIradiobutton")->click();
    w->app().tables.LoadFile(w->app().tables.A, table);
    w->app().script.SetLines(script);
    w->close();
  }
  {
    auto w = Start(dir);
    EXPECT_EQ(w->calc().AngleFactor, 1);
    EXPECT_TRUE(w->findChild<QRadioButton*>("PIradiobutton")->isChecked());
    EXPECT_EQ(w->app().tables.A.lines.size(), 2u);
    EXPECT_EQ(w->app().script.ScriptLines, script);
    // "h" keeps the unit under it.
    w->findChild<QRadioButton*>("HyperRadiobutton")->click();
    w->close();
  }
  std::filesystem::remove(table);
  {
    ModalAnswers none;
    auto w = Start(dir);
    EXPECT_TRUE(w->calc().Hyper());
    EXPECT_EQ(w->calc().AngleFactor, 1);
    EXPECT_TRUE(w->app().tables.A.lines.empty());
    EXPECT_TRUE(none.seen.empty());
    w->close();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace varnex
