// The window at desktop fonts from 8 to 12 pt, run once per scale factor
// (QT_SCALE_FACTOR 1, 1.25, 1.5, 2) and screen (1920 x 1080, 1366 x 768), set
// by the build for each run: no caption is cut, no two controls overlap, the
// stack view keeps ten lines, every region can be brought into view on a
// 1280 x 720 logical screen, and larger windows give the lists more lines.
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
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <string>
#include <vector>

#include "support/qt_test_env.h"
#include "ui/mainwindow.h"
#include "ui/updown.h"

namespace varnex {
namespace {

struct FontCase {
  const char* family;
  int points;
};
const FontCase kFonts[] = {{"DejaVu Sans", 8},      {"DejaVu Sans", 9},  {"DejaVu Sans", 10},
                           {"DejaVu Sans", 11},     {"DejaVu Sans", 12}, {"DejaVu Serif", 11},
                           {"DejaVu Sans Mono", 10}};

std::string Name(const FontCase& f) {
  return std::string(f.family) + " " + std::to_string(f.points) + "pt";
}
std::string Name(const QWidget* w) { return w->objectName().toStdString(); }

// What the user sees as one control; the parts inside one (a combo box's
// editor, a list's scroll bars, the arrows of an up-down) are not counted.
bool IsControl(QWidget* w) {
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    if (qobject_cast<QComboBox*>(p) || qobject_cast<UpDownArrows*>(p)) return false;
    if (qobject_cast<QAbstractScrollArea*>(p) && !qobject_cast<QScrollArea*>(p)) return false;
  }
  return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
         qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
         qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QSlider*>(w) ||
         qobject_cast<UpDownArrows*>(w);
}

std::vector<QWidget*> VisibleControls(QWidget* window) {
  std::vector<QWidget*> out;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->window() == window && w->isVisibleTo(window) && IsControl(w) &&
        !qobject_cast<QScrollArea*>(w))
      out.push_back(w);
  return out;
}

// The room the style leaves for a button's text, against the text's size.
void ExpectTextFits(QWidget* w, const std::string& where) {
  const QFontMetrics fm = w->fontMetrics();
  QString text;
  QRect room;
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    text = b->text();
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = text;
    const QStyle::SubElement contents =
        qobject_cast<QCheckBox*>(b)      ? QStyle::SE_CheckBoxContents
        : qobject_cast<QRadioButton*>(b) ? QStyle::SE_RadioButtonContents
        : qobject_cast<QPushButton*>(b)  ? QStyle::SE_PushButtonContents
                                         : QStyle::SE_PushButtonContents;
    room = qobject_cast<QToolButton*>(b) ? b->rect().adjusted(2, 0, -2, 0)
                                         : b->style()->subElementRect(contents, &opt, b);
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->wordWrap() || l->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) return;
    text = l->text();
    room = l->contentsRect();
  } else {
    return;
  }
  if (text.isEmpty()) return;
  const QSize need = fm.size(Qt::TextShowMnemonic, text);
  EXPECT_LE(need.width(), room.width()) << Name(w) << " \"" << text.toStdString() << "\" " << where;
  EXPECT_LE(fm.height(), room.height() + 1)
      << Name(w) << " \"" << text.toStdString() << "\" " << where;
}

void ExpectNoOverlap(QWidget* window, const std::string& where) {
  const std::vector<QWidget*> shown = VisibleControls(window);
  std::vector<QRect> at;
  for (QWidget* w : shown) at.emplace_back(w->mapTo(window, QPoint(0, 0)), w->size());
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      if (shown[i]->isAncestorOf(shown[j]) || shown[j]->isAncestorOf(shown[i])) continue;
      EXPECT_FALSE(at[i].intersects(at[j]))
          << Name(shown[i]) << " overlaps " << Name(shown[j]) << " " << where;
    }
}

// Every widget's place and visibility, to tell when the layouts have settled.
std::vector<std::pair<QRect, bool>> Geometry() {
  std::vector<std::pair<QRect, bool>> g;
  for (QWidget* w : QApplication::allWidgets()) g.emplace_back(w->geometry(), w->isVisible());
  return g;
}

// Until a pass of the event loop moves nothing: a layout may take several
// passes (a region shown asks its parent, which asks the window).
void Settle() {
  auto before = Geometry();
  for (int pass = 0; pass < 1000; ++pass) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    auto now = Geometry();
    if (now == before) return;
    before = std::move(now);
  }
  ADD_FAILURE() << "the layout never settled";
}

int VisibleLines(QListWidget* list) {
  return list->viewport()->height() / QFontMetrics(list->font()).lineSpacing();
}

class Layout : public ::testing::Test {
 protected:
  void TearDown() override { QApplication::setFont(QFont("DejaVu Sans", 9)); }
};

// Every font, both caption sets (the "h" mode changes the function keys), the
// smallest and a large window; the satellite windows too.
TEST_F(Layout, NoCaptionIsCutAndNoControlsOverlap) {
  for (const FontCase& f : kFonts) {
    QApplication::setFont(QFont(f.family, f.points));
    MainWindow w{NumLocale{}};
    w.SetShownRegions(MainWindow::RegionKeys());
    w.show();
    for (bool hyper : {false, true}) {
      w.findChild<QRadioButton*>(hyper ? "HyperRadiobutton" : "DEGradiobutton")->click();
      for (QSize size : {QSize(627, 345), QSize(1920, 1200)}) {
        w.resize(size);
        Settle();
        const std::string where = "at " + Name(f) + (hyper ? " h " : " ") +
                                  std::to_string(size.width()) + "x" +
                                  std::to_string(size.height());
        for (QWidget* c : VisibleControls(&w)) ExpectTextFits(c, where);
        ExpectNoOverlap(&w, where);
        EXPECT_GE(VisibleLines(w.findChild<QListWidget*>("StackView")), MainWindow::kStackLinesMin)
            << where;
      }
    }
    // The satellites, shown through their switches.
    for (const char* box : {"PWIN3checkbox", "CheckBox1"})
      w.calc().controls.Find(box)->setChecked(true);
    w.Redraw();
    for (const char* name : {"Form3", "Form4"}) {
      QWidget* satellite = w.findChild<QWidget*>(name);
      ASSERT_NE(satellite, nullptr) << name;
      satellite->show();
      Settle();
      for (QWidget* c : VisibleControls(satellite)) ExpectTextFits(c, name + Name(f));
      ExpectNoOverlap(satellite, name + Name(f));
      satellite->hide();
    }
  }
}

// With every region shown on a 1280 x 720 logical screen (the window a title
// bar smaller), scrolling brings each region whole into view (a region that
// only grew to its column's height: as much of it as the view holds).
TEST_F(Layout, EveryRegionFitsTheViewOnA1280x720Screen) {
  for (const FontCase& f : kFonts) {
    QApplication::setFont(QFont(f.family, f.points));
    MainWindow w{NumLocale{}};
    w.SetShownRegions(MainWindow::RegionKeys());
    w.show();
    w.resize(QSize(1280, 720 - 40).boundedTo(w.screen()->availableGeometry().size()));
    Settle();
    auto* scroll = w.findChild<QScrollArea*>("DeskPad");
    ASSERT_NE(scroll, nullptr);
    QWidget* calculator = w.findChild<QWidget*>("CalculatorArea");
    std::vector<QWidget*> regions{calculator};
    for (QWidget* r : scroll->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (r != calculator && r->isVisibleTo(&w)) regions.push_back(r);
    EXPECT_EQ(regions.size(), static_cast<std::size_t>(MainWindow::RegionKeys().size()) + 1)
        << Name(f);
    for (QWidget* r : regions) {
      Settle();
      // A region stretched to its column's height needs only as much of it
      // as the view holds, from its top.
      const QSize need(r->width(), std::max(r->minimumSizeHint().height(),
                                            std::min(r->height(), scroll->viewport()->height())));
      // Scrolled as a user would: as far as the region's far edge needs.
      const auto place = [](QScrollBar* bar, int from, int length, int view) {
        if (from < 0)
          bar->setValue(bar->value() + from);
        else if (from + length > view)
          bar->setValue(bar->value() + from + length - view);
      };
      const QPoint at = r->mapTo(scroll->viewport(), QPoint(0, 0));
      place(scroll->horizontalScrollBar(), at.x(), need.width(), scroll->viewport()->width());
      place(scroll->verticalScrollBar(), at.y(), need.height(), scroll->viewport()->height());
      Settle();
      const QRect inView(r->mapTo(scroll->viewport(), QPoint(0, 0)), need);
      EXPECT_TRUE(scroll->viewport()->rect().contains(inView))
          << Name(r) << " " << r->width() << "x" << r->height() << " in a view of "
          << scroll->viewport()->width() << "x" << scroll->viewport()->height() << " at "
          << Name(f);
    }
  }
}

// The window opens with the calculator proper; enlarging it gives the stack
// view, the register view, the script list, the tables and the help more
// lines, and no height to the panels of keys.
TEST_F(Layout, OpensAtTheCalculatorAndLargerWindowsShowMoreLines) {
  MainWindow w{NumLocale{}};
  w.show();
  Settle();
  // At least the design's 627 x 345, as tall as ten stack lines need.
  const QSize available = w.screen()->availableGeometry().size();
  if (available.width() >= 627 && available.height() >= 345) {
    EXPECT_EQ(
        w.width(),
        std::max(627, w.findChild<QWidget*>("CalculatorArea")->minimumSizeHint().width() + 4));
    EXPECT_GE(w.height(), 345);
  }
  EXPECT_GE(VisibleLines(w.findChild<QListWidget*>("StackView")), MainWindow::kStackLinesMin);
  EXPECT_TRUE(w.findChild<QListWidget*>("StackView")->isVisible());
  EXPECT_TRUE(w.ShownRegions().isEmpty());
  auto* scroll = w.findChild<QScrollArea*>("DeskPad");
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());

  // The calculator alone: its stack view takes the height it is given.
  auto* stack = w.findChild<QListWidget*>("StackView");
  const int heightAtStart = stack->height();
  w.resize(w.width(), w.height() + 600);
  Settle();
  EXPECT_EQ(stack->height(), heightAtStart + 600);

  w.SetShownRegions(MainWindow::RegionKeys());
  const char* lists[] = {"StackView", "RegsView", "SCRIPTlistbox", "TABELLE1ListBox", "Probe"};
  std::vector<int> small;
  w.resize(1000, 700);
  Settle();
  for (const char* l : lists) small.push_back(VisibleLines(w.findChild<QListWidget*>(l)));
  const int helpSmall = w.findChild<QPlainTextEdit*>("HELPscreen")->viewport()->height();
  w.resize(1600, 1000);
  Settle();
  for (std::size_t i = 0; i < std::size(lists); ++i)
    EXPECT_GT(VisibleLines(w.findChild<QListWidget*>(lists[i])), small[i]) << lists[i];
  EXPECT_GT(w.findChild<QPlainTextEdit*>("HELPscreen")->viewport()->height(), helpSmall);
  // The spare height went to the views: the panels of keys keep theirs, and
  // no empty band opens between the calculator, the keyboard and the print panel.
  QWidget* calculator = w.findChild<QWidget*>("CalculatorArea");
  QWidget* keyboard = w.findChild<QWidget*>("KeyboardArea");
  QWidget* print = w.findChild<QWidget*>("Panel8");
  for (QWidget* panel : {keyboard, print})
    EXPECT_EQ(panel->height(), panel->sizeHint().height()) << Name(panel);
  const auto top = [&](QWidget* r) { return r->mapTo(&w, QPoint(0, 0)).y(); };
  EXPECT_LE(top(keyboard) - (top(calculator) + calculator->height()), 8);
  EXPECT_LE(top(print) - (top(keyboard) + keyboard->height()), 8);
}

}  // namespace
}  // namespace varnex

int main(int argc, char** argv) {
  varnex::PrepareQtTestProcess();
  QApplication app(argc, argv);
  QApplication::setFont(QFont("DejaVu Sans", 9));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
