// The views' line lists: what is on screen after lines change, move by one
// (DUP, DROP), or come and go at either end equals the same lines drawn
// afresh, and a click, the keys and the scroll bar find the right line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "ui/linedelegate.h"

namespace varnex {
namespace {

std::vector<std::string> Lines(int n, int from) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back("line " + std::to_string(from + i));
  return v;
}

// Shifted by one: `by` 1 inserts a line at the top (DUP), -1 drops it (DROP).
std::vector<std::string> Moved(std::vector<std::string> v, int by) {
  if (by > 0) v.insert(v.begin(), v.front());
  if (by < 0) v.erase(v.begin());
  return v;
}

class LineListScreen : public ::testing::Test {
 protected:
  QWidget window;
  LineList* list = new LineList(&window);
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    window.resize(240, 12 * list->fontMetrics().lineSpacing());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // The list's viewport as the screen shows it, once every repaint is done.
  QImage Shown() {
    for (int i = 0; i < 100 && window.windowHandle()->isExposed(); ++i)
      QCoreApplication::processEvents();
    QWidget* v = list->viewport();
    const QPoint at = v->mapTo(&window, QPoint(0, 0));
    return window.screen()
        ->grabWindow(window.winId(), at.x(), at.y(), v->width(), v->height())
        .toImage();
  }
  QImage DrawnAfresh() {
    list->viewport()->update();
    return Shown();
  }
};

struct Change {
  const char* name;
  std::vector<std::string> before, after;
  int selected;  // -1: none
  int scrolled;  // rows scrolled down before the change
};

TEST_F(LineListScreen, WhatIsShownAfterAChangeIsWhatAFreshDrawingShows) {
  const std::vector<Change> changes = {
      {"DUP", Lines(32, 0), Moved(Lines(32, 0), 1), -1, 0},
      {"DROP", Lines(32, 0), Moved(Lines(32, 0), -1), -1, 0},
      {"DUP with the TOS selected", Lines(32, 0), Moved(Lines(32, 0), 1), 0, 0},
      {"DROP with a line selected", Lines(32, 0), Moved(Lines(32, 0), -1), 3, 0},
      {"DUP scrolled down", Lines(32, 0), Moved(Lines(32, 0), 1), 5, 7},
      {"one line changed", Lines(32, 0),
       [] {
         auto v = Lines(32, 0);
         v[2] = "new";
         return v;
       }(),
       -1, 0},
      {"the oldest falls off as one comes", Lines(40, 0), Lines(40, 1), 39, 40},
      {"lines come at the end", Lines(5, 0), Lines(9, 0), 8, 0},
      {"lines go from the end", Lines(20, 0), Lines(3, 0), -1, 10},
      {"a line inserted in the middle", Lines(20, 0),
       [] {
         auto v = Lines(20, 0);
         v.insert(v.begin() + 4, "inserted");
         return v;
       }(),
       -1, 0},
  };
  for (const Change& c : changes) {
    list->ShowLines(c.before, nullptr);
    list->scrollToTop();
    Shown();
    list->verticalScrollBar()->setValue(c.scrolled *
                                        list->visualRect(list->model()->index(0, 0)).height());
    Shown();
    list->ShowLines(c.after, nullptr);
    if (c.selected >= 0) list->setCurrentRow(c.selected);
    if (c.selected >= 0) list->scrollToItem(list->item(c.selected));
    ASSERT_EQ(list->count(), static_cast<int>(c.after.size())) << c.name;
    for (int i = 0; i < list->count(); ++i)
      ASSERT_EQ(list->item(i)->text().toStdString(), c.after[i]) << c.name << " line " << i;
    const QImage shown = Shown();
    EXPECT_EQ(shown, DrawnAfresh()) << c.name;
    list->clearSelection();
  }
}

// Where the rows are is arithmetic: a click, the keys and a scroll to a line
// agree with what is drawn.
TEST_F(LineListScreen, AClickTheKeysAndScrollingFindTheirLine) {
  list->ShowLines(Lines(1000, 0), nullptr);
  QCoreApplication::processEvents();  // the scroll bar follows once the change is done
  const int h = list->visualRect(list->model()->index(0, 0)).height();
  ASSERT_GT(h, 0);
  EXPECT_EQ(list->verticalScrollBar()->maximum(), 1000 * h - list->viewport()->height());
  list->scrollToItem(list->item(500));
  const QRect r = list->visualItemRect(list->item(500));
  EXPECT_TRUE(list->viewport()->rect().contains(r));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(list->currentRow(), 500);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->currentRow(), 501);
  QTest::keyClick(list, Qt::Key_End);
  EXPECT_EQ(list->currentRow(), 999);
  EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(999))));
  QTest::keyClick(list, Qt::Key_Home);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(list->verticalScrollBar()->value(), 0);
  list->ShowLines(Lines(10, 0), nullptr);  // the range follows the rows
  QCoreApplication::processEvents();
  EXPECT_EQ(list->verticalScrollBar()->maximum(), std::max(0, 10 * h - list->viewport()->height()));
}

}  // namespace
}  // namespace varnex
