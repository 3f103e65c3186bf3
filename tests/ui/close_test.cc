// The window's start and close reach the state file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "ui/mainwindow.h"

namespace varnex {
namespace {

TEST(MainWindowFiles, ClosingSavesAndTheNextWindowStartsFromIt) {
  std::string dir = (std::filesystem::temp_directory_path() / "varnex_ui_XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  {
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
  EXPECT_EQ(again.findChild<QLabel*>("STKDEPlabel")->text().toStdString(), "  1 ");
  EXPECT_EQ(again.calc().stack.DataStack[0].Re, 42);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace varnex
