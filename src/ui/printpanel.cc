/*
 * Lays out the print controls in a grid of four rows: mode buttons, the two range edits with the
 * print button, format buttons, then precision and digits with two check boxes. Bound widgets come
 * from the caller's make, while frames, group boxes and layouts are created here. An edit talks to
 * the printer when it gains focus and to its control when its arrows step. The callbacks keep a
 * reference to the printer and pointers to the controls, so both must outlive the panel.
 */
#include "ui/printpanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "ui/updown.h"

namespace varnex {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Entering a range edit reads it and shows its number with the caret placed.
class RangeEditEnter : public QObject {
 public:
  // The edit becomes the filter's parent and deletes it, which is why callers can create one with
  // new and keep no pointer.
  RangeEditEnter(QLineEdit* edit, std::function<void()> enter, std::function<std::string()> text,
                 std::function<int()> caret)
      : QObject(edit),
        edit_(edit),
        enter_(std::move(enter)),
        text_(std::move(text)),
        caret_(std::move(caret)) {
    edit->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      // The order matters: enter_ runs first because text_ and caret_ read the printer's state
      // after it, and the caret comes last because setText moves the cursor to the end.
      enter_();
      edit_->setText(Q(text_()));
      edit_->setCursorPosition(caret_());
    }
    // False passes the event on, so the edit still does its own focus handling.
    return false;
  }

 private:
  QLineEdit* edit_;
  std::function<void()> enter_;
  std::function<std::string()> text_;
  std::function<int()> caret_;
};

}  // namespace

QWidget* BuildPrintPanel(QWidget* parent, Printer& printer, ControlRegistry& controls,
                         const std::function<QWidget*(const std::string&)>& make) {
  auto* panel = new QFrame(parent);
  panel->setObjectName("Panel8");
  panel->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);

  auto* modes = new QGroupBox(panel);
  modes->setObjectName("PRINTradiogroup");
  auto* ml = new QHBoxLayout(modes);
  ml->setContentsMargins(2, 0, 2, 0);
  for (const char* r :
       {"PRINToffRadiobutton", "PRINTradio1", "PRNloopradiobutton", "PRINTregisterRange"})
    ml->addWidget(make(r));
  grid->addWidget(modes, 0, 0, 1, 3);

  // An edit with its up-down; the arrows also redraw an edit that has the focus.
  auto edit = [&](const char* name, const char* updown, int width) {
    // The cast is unchecked, so make must return a QLineEdit for this name.
    auto* e = static_cast<QLineEdit*>(make(name));
    e->setFixedWidth(width);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(e);
    QWidget* arrows = make(updown);
    const Control* bound = controls.Find(name);
    if (auto* a = qobject_cast<UpDownArrows*>(arrows); a && bound)
      QObject::connect(a, &UpDownArrows::stepped, e, [e, bound] { e->setText(Q(bound->text())); });
    row->addWidget(arrows);
    return std::pair{e, row};
  };
  auto [from, fromRow] = edit("PRINTfromregEdit", "UpDown1", 44);
  auto [until, untilRow] = edit("PRINTuntilregEdit", "UpDown2", 44);
  new RangeEditEnter(
      from, [&printer] { printer.PRINTfromregEditEnter(); },
      [&printer] { return printer.PRINTfromregEdit; }, [&printer] { return printer.fromCursor; });
  new RangeEditEnter(
      until, [&printer] { printer.PRINTuntilregEditEnter(); },
      [&printer] { return printer.PRINTuntilregEdit; }, [&printer] { return printer.untilCursor; });
  auto* range = new QHBoxLayout;
  range->addLayout(fromRow);
  range->addLayout(untilRow);
  range->addStretch(1);
  // Spans columns 0 and 1, leaving column 2 of this row to the print button.
  grid->addLayout(range, 1, 0, 1, 2);
  QWidget* print = make("PRINT1button");
  print->setFixedSize(52, 22);
  grid->addWidget(print, 1, 2);

  auto* formats = new QGroupBox("pf", panel);
  formats->setObjectName("RBPpformat");
  auto* fl = new QHBoxLayout(formats);
  fl->setContentsMargins(2, 0, 2, 0);
  for (const char* r : {"RBGeneral", "RBExponent", "RBFixed", "RBNumber", "RBCurrency"})
    fl->addWidget(make(r));
  grid->addWidget(formats, 2, 0, 1, 3);

  auto [prec, precRow] = edit("EditDezimals", "UpDown3", 30);
  auto [digits, digitsRow] = edit("FditDecimals", "UpDown4", 30);
  // The pattern also matches empty text, so either edit can be left blank.
  for (QLineEdit* e : {prec, digits})
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
  auto* last = new QHBoxLayout;
  last->addLayout(precRow);
  last->addLayout(digitsRow);
  last->addWidget(make("DROPAFTERcheckbox"));
  last->addWidget(make("PWIN3checkbox"));
  last->addStretch(1);
  grid->addLayout(last, 3, 0, 1, 3);
  return panel;
}

}  // namespace varnex
