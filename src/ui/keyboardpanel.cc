/*
 * Lays out the letter keyboard and the digit block as grids of keys, each in a frame of its own.
 * The maker passed in supplies every widget by component name, and the code here only sizes and
 * places it. Row fills one grid row from left to right, while the two checkboxes are put into the
 * cells left free in the last rows.
 */
#include "ui/keyboardpanel.h"

#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <algorithm>

namespace varnex {

namespace {

// A key's side: room for a wide character of the current font.
int KeySide(const QWidget* parent) {
  const QFontMetrics fm = parent->fontMetrics();
  return std::max(fm.height(), fm.horizontalAdvance(QStringLiteral("W"))) + 8;
}

QFrame* KeyFrame(const char* name, QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  f->setFrameShape(QFrame::StyledPanel);
  return f;
}

// Places the keys of one row; a key may span columns (the blank bar).
struct Key {
  const char* name;
  int span = 1;
};

// The grid must already belong to a widget, because the key size comes from that widget's font;
// KeyGrid sees to it by creating the grid on the frame.
void Row(QGridLayout* g, const WidgetMaker& make, int row, std::initializer_list<Key> keys) {
  int col = 0;
  const int side = KeySide(g->parentWidget());
  for (const Key& k : keys) {
    QWidget* w = make(k.name);
    // Other widgets, such as a checkbox, would keep their own size.
    if (qobject_cast<QPushButton*>(w)) {
      // A spanning key also covers the gaps between its columns: with a side of 24, a gap of 1 and
      // a span of 4 it is 24 * 4 + 3 = 99 wide and ends flush with the fourth column.
      const int wide = side * k.span + g->horizontalSpacing() * (k.span - 1);
      // A caption that needs more room than the key's side widens the key.
      w->setFixedSize(std::max(wide, w->sizeHint().width()),
                      std::max(side - 2, w->sizeHint().height()));
      w->setFocusPolicy(Qt::TabFocus);  // a click leaves the focus where typing goes
    }
    g->addWidget(w, row, col, 1, k.span);
    col += k.span;
  }
}

QGridLayout* KeyGrid(QFrame* f) {
  auto* g = new QGridLayout(f);
  g->setContentsMargins(2, 2, 2, 2);
  g->setHorizontalSpacing(1);
  g->setVerticalSpacing(1);
  return g;
}

}  // namespace

QWidget* BuildLetterKeyboard(const WidgetMaker& make, QWidget* parent) {
  QFrame* f = KeyFrame("QWERTpanel", parent);
  QGridLayout* g = KeyGrid(f);
  Row(g, make, 0,
      {{"Qbutton"},
       {"Wbutton"},
       {"Ebutton"},
       {"Rbutton"},
       {"Tebutton"},
       {"Ybutton"},
       {"Ubutton"},
       {"Ibutton"},
       {"Obutton"},
       {"Pbutton"},
       {"KAbutton"},
       {"KZbutton"}});
  Row(g, make, 1,
      {{"Abutton"},
       {"Sbutton"},
       {"Dbutton"},
       {"Fbutton"},
       {"Gbutton"},
       {"Hbutton"},
       {"Jbutton"},
       {"Kbutton"},
       {"Lbutton"},
       {"SEMIbutton"},
       {"POWbutton"},
       {"BKbutton"}});
  Row(g, make, 2,
      {{"Zbutton"},
       {"Xbutton"},
       {"Cbutton"},
       {"Vbutton"},
       {"Bbutton"},
       {"Nbutton"},
       {"Mbutton"},
       {"DegButton"},
       {"TICbutton"},
       {"SECbutton"},
       {"DOLLARbutton"},
       {"PNbutton"}});
  Row(g, make, 3,
      {{"PPbutton"},
       {"MIbutton"},
       {"MMbutton"},
       {"DDbutton"},
       {"RSLASHbutton"},
       {"SPACEbutton", 4},
       {"jsmallbutton"}});
  // The keys of this row fill columns 0 to 9, four of them under the blank bar, so the switch
  // takes 10 and 11 and the row ends with the 12 keys above.
  g->addWidget(make("VERSALIAcheckbox"), 3, 10, 1, 2);
  return f;
}

QWidget* BuildDigitBlock(const WidgetMaker& make, QWidget* parent) {
  QFrame* f = KeyFrame("Panel4", parent);
  QGridLayout* g = KeyGrid(f);
  Row(g, make, 0, {{"N7button"}, {"N8button"}, {"NINbutton"}});
  Row(g, make, 1, {{"N4button"}, {"N5button"}, {"N6button"}});
  Row(g, make, 2, {{"N1button"}, {"N2button"}, {"N3button"}});
  Row(g, make, 3, {{"N0button"}, {"DOTbutton"}});
  g->addWidget(make("DOTcheckbox"), 3, 2);
  return f;
}

}  // namespace varnex
