// What the user typed goes in unchanged, questions come while the main window
// is on screen, closing it ends the program, and file dialogs start where the
// files are.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "support/modal_answers.h"
#include "ui/child_widget.h"
#include "ui/colours.h"
#include "ui/mainwindow.h"

namespace varnex {
namespace {

struct TempFolder {
  TempFolder() {
    path = (std::filesystem::temp_directory_path() / "varnex_ui_XXXXXX").string();
    if (!mkdtemp(path.data())) path.clear();
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

// Types text into the entry line and presses Enter twice, as a user does: the
// first moves to "ENTER", the second confirms.
void TypeAndEnter(MainWindow& w, const char* text) {
  auto* box = Child<QComboBox>(w, "ENTRYComboBox");
  QTest::keyClicks(box->lineEdit(), text);
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  QTest::keyClick(Child<QPushButton>(w, "ENTRYbutton"), Qt::Key_Return);
}

// A mouse click on a key runs it once and lets it up again; a press dragged
// off the key before the release runs nothing, as with any button.
TEST(UserInput, AClickedKeyRunsOnceAndComesUpAndADragOffCancels) {
  MainWindow w{NumLocale{}};
  w.show();
  TypeAndEnter(w, "4");
  auto* dup = Child<QPushButton>(w, "DUPbutton");
  QTest::mouseClick(dup, Qt::LeftButton);
  EXPECT_EQ(w.calc().stack.StackDepth, 2);
  EXPECT_FALSE(dup->isDown());
  QTest::mousePress(dup, Qt::LeftButton);
  QTest::mouseRelease(dup, Qt::LeftButton, {}, QPoint(-20, -20));
  EXPECT_EQ(w.calc().stack.StackDepth, 2);
  EXPECT_FALSE(dup->isDown());
}

// The first keys after the window opens go into the entry line, not into the
// pad that holds the regions.
TEST(UserInput, TypingStartsInTheEntryLine) {
  MainWindow w{NumLocale{}};
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  auto* box = Child<QComboBox>(w, "ENTRYComboBox");
  // The editable box holds the focus for its editor.
  EXPECT_EQ(QApplication::focusWidget(), box);
  QTest::keyClicks(QApplication::focusWidget(), "3");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(w.calc().stack.StackDepth, 1);
  EXPECT_EQ(w.calc().stack.DataStack[0].Re, 3);
}

TEST(UserInput, TheEntryLinePushesWhatWasTyped) {
  MainWindow w{NumLocale{}};
  auto* box = Child<QComboBox>(w, "ENTRYComboBox");
  TypeAndEnter(w, "10 PAR 15");
  EXPECT_EQ(w.calc().stack.DataStack[0].Re, 6);
  // A prefix of a history item is not completed to it.
  QTest::keyClicks(box->lineEdit(), "10");
  EXPECT_EQ(box->lineEdit()->text().toStdString(), "10");
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  QTest::keyClick(Child<QPushButton>(w, "ENTRYbutton"), Qt::Key_Return);
  EXPECT_EQ(w.calc().stack.DataStack[0].Re, 10);
  // A text equal to an item but for case stays as typed, and replaces the item.
  TypeAndEnter(w, "PI");
  TypeAndEnter(w, "pi");
  EXPECT_EQ(box->itemText(0).toStdString(), "pi");
  EXPECT_EQ(box->findText("PI", Qt::MatchCaseSensitive), -1);
  // The history is on Down and Up, newest first.
  QTest::keyClick(box->lineEdit(), Qt::Key_Down);
  EXPECT_EQ(box->lineEdit()->text().toStdString(), "pi");
  QTest::keyClick(box->lineEdit(), Qt::Key_Down);
  EXPECT_EQ(box->lineEdit()->text().toStdString(), "10");
  EXPECT_EQ(w.calc().EntryText, "10");
  QTest::keyClick(box->lineEdit(), Qt::Key_Up);
  EXPECT_EQ(w.calc().EntryText, "pi");
  // No combo box of the program completes: the word line and the register
  // entry lines neither.
  for (QComboBox* any : w.findChildren<QComboBox*>())
    EXPECT_EQ(any->completer(), nullptr) << any->objectName().toStdString();
}

TEST(UserInput, AnErrorShowsInTheWarningColour) {
  MainWindow w{NumLocale{}};
  TypeAndEnter(w, "2*");
  auto* error = Child<QLabel>(w, "ERlabel");
  EXPECT_EQ(error->text().toStdString(), "Entry?");
  EXPECT_EQ(error->palette().color(QPalette::WindowText), WarningText(w.palette()));
  // Beside it, why; the next entry that goes in empties it.
  auto* why = Child<QLabel>(w, "ERhintlabel");
  EXPECT_EQ(why->text().toStdString(), "syntax error at the end");
  EXPECT_FALSE(why->toolTip().isEmpty());
  TypeAndEnter(w, "2");
  EXPECT_EQ(why->text().toStdString(), "");
}

// Answers a save dialog with a whole path typed into its name field.
ModalAnswers::Step SaveAs(const std::string& path) {
  return [path](QWidget* box) {
    auto* d = qobject_cast<QFileDialog*>(box);
    ASSERT_NE(d, nullptr);
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(path));
    static_cast<QDialog*>(d)->accept();
  };
}

// Unsaved print text is offered for saving while the main window is still on
// screen; a cancelled save keeps the program open, so the text is never lost.
// Once it is saved, closing asks nothing more and ends the program.
TEST(UserInput, ClosingTheMainWindowSavesThePrintTextOrStaysOpen) {
  TempFolder dir;
  MainWindow w{NumLocale{}};
  w.show();
  Child<QCheckBox>(w, "CheckBox1")->click();
  QWidget* form4 = Child<QWidget>(w, "Form4");
  ASSERT_TRUE(form4->isVisible());
  // A print shows the collector with a line in it (the print region need
  // not be shown: its button's control is clicked).
  TypeAndEnter(w, "5");
  w.calc().controls.Find("PRINT1button")->click();
  w.Redraw();
  QWidget* form3 = Child<QWidget>(w, "Form3");
  ASSERT_TRUE(form3->isVisible());
  // Hidden, the text is still offered.
  w.calc().controls.Find("PWIN3checkbox")->setChecked(false);
  w.Redraw();
  ASSERT_FALSE(form3->isVisible());

  std::vector<bool> shownOverMain;
  auto note = [&](ModalAnswers::Step then) {
    return [&, then](QWidget* box) {
      shownOverMain.push_back(w.isVisible() && form3->isVisible());
      then(box);
    };
  };
  auto reject = [](QWidget* box) { static_cast<QDialog*>(box)->reject(); };
  {
    ModalAnswers answers({note(reject), note(reject)});
    EXPECT_FALSE(w.close());
    // The collector's warning and its save dialog, both over the main window.
    EXPECT_EQ(answers.seen, (std::vector<std::string>{"QMessageBox", "QFileDialog"}));
    EXPECT_EQ(shownOverMain, (std::vector<bool>{true, true}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(form4->isVisible());
    EXPECT_EQ(w.app().printer.collector.Lines().size(), 1u);
  }
  const std::string printFile = dir.path + "/results.txt";
  {
    ModalAnswers answers({reject, SaveAs(printFile)});
    w.calc().controls.Find("WRITETOFILEButton")->click();
    EXPECT_EQ(answers.seen.size(), 2u);
  }
  ASSERT_TRUE(std::filesystem::exists(printFile));
  ModalAnswers none;
  QMetaObject::invokeMethod(
      &w, [&w] { w.close(); }, Qt::QueuedConnection);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(none.seen.empty());
  EXPECT_FALSE(form4->isVisible());
  EXPECT_FALSE(form3->isVisible());
}

// Runs body while a file dialog is open and returns the folder it opened in.
template <class Body>
QString DialogFolder(Body body, QStringList* filters = nullptr, QString* name = nullptr) {
  QString folder;
  ModalAnswers answer({[&](QWidget* box) {
    auto* d = qobject_cast<QFileDialog*>(box);
    ASSERT_NE(d, nullptr);
    folder = d->directory().absolutePath();
    if (filters) *filters = d->nameFilters();
    if (name && !d->selectedFiles().isEmpty())
      *name = QFileInfo(d->selectedFiles().first()).fileName();
    d->reject();
  }});
  body();
  return folder;
}

TEST(UserInput, FileDialogsStartWhereTheFilesAre) {
  TempFolder data, other;
  MainWindow w{NumLocale{}, FilesIn(data.path)};
  const QString dataDir = QString::fromStdString(data.path);
  QStringList filters;
  // Script and table dialogs start in the data folder, for either case of
  // the extension.
  auto click = [&w](const char* name) {
    return [&w, name] { w.calc().controls.Find(name)->click(); };
  };
  EXPECT_EQ(DialogFolder(click("SREADFbutton"), &filters), dataDir);
  EXPECT_EQ(filters.value(0).toStdString(), "*.VSAV *.vsav");
  EXPECT_EQ(DialogFolder(click("TABELLE1button"), &filters), dataDir);
  EXPECT_EQ(filters.value(0).toStdString(), "*.RLIS *.rlis");

  // Once a file of a kind was chosen elsewhere, its dialogs start there.
  QtHost host;
  host.SetDataFolder(data.path);
  const std::string table = other.path + "/coil.rlis";
  std::ofstream(table) << "1\n";
  {
    ModalAnswers choose({[&](QWidget* box) {
      auto* d = qobject_cast<QFileDialog*>(box);
      ASSERT_NE(d, nullptr);
      d->selectFile(QString::fromStdString(table));
      static_cast<QDialog*>(d)->accept();  // public there
    }});
    EXPECT_EQ(host.OpenFile("*.RLIS").value_or(""), table);
  }
  EXPECT_EQ(DialogFolder([&] { host.OpenFile("*.RLIS"); }), QString::fromStdString(other.path));
  EXPECT_EQ(DialogFolder([&] { host.OpenFile("*.VSAV"); }), dataDir);
  // A file that names its folder starts there; a bare name in the data folder.
  EXPECT_EQ(DialogFolder([&] { host.OpenFile(other.path + "/*.VSAV"); }),
            QString::fromStdString(other.path));
  QString name;
  EXPECT_EQ(DialogFolder([&] { host.SaveFileAs("file save as", "Varnexprint.txt", ".txt"); },
                         nullptr, &name),
            dataDir);
  EXPECT_EQ(name.toStdString(), "Varnexprint.txt");
}

}  // namespace
}  // namespace varnex
