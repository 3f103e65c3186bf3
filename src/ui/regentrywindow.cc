/*
 * Builds a window of three similar rows, each with a label, a three-digit edit, arrows, a
 * description and an entry box, taking the widgets from make by numbered names. The first row also
 * carries the print format controls. Closing is refused until CloseWithMain has set ending_, so
 * the main window has to call that before the program can quit.
 */
#include "ui/regentrywindow.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "regentry/regentry.h"

namespace varnex {

namespace {

// A digits-only edit of at most max characters, wide enough for them.
QWidget* DigitsEdit(QWidget* w, int max) {
  // Anything but a line edit is returned unchanged. For max 3 the pattern is [0-9]{0,3}, which
  // allows an empty edit, and the width is that of four zeros plus 10 pixels.
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setMaxLength(max);
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(max)), e));
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(max + 1, QLatin1Char('0'))) + 10);
    e->setAlignment(Qt::AlignRight);
  }
  return w;
}

}  // namespace

// CustomizeWindowHint switches off the default title bar buttons, so just the title and the
// minimize button are requested.
RegEntryForm::RegEntryForm(const WidgetMaker& make, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                          Qt::WindowMinimizeButtonHint) {
  setObjectName("Form4");
  setWindowTitle(kRegEntryCaption);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(4, 4, 4, 4);
  col->setSpacing(3);
  const char* captions[3] = {"NUNBER1label", "NUMBER2label", "NUMMER3label"};
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    QWidget* panel = make("Form4.Panel" + n);
    // The layout is installed on the panel that make returned, so that panel must arrive without
    // one.
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(3);
    row->addWidget(make(captions[k]));
    row->addWidget(DigitsEdit(make("Edit" + n), 3));
    row->addWidget(make("Form4.UpDown" + n));
    QWidget* name = make("DESCRIPT" + n + "label");
    name->setFixedWidth(fontMetrics().averageCharWidth() * 16);
    row->addWidget(name);
    QWidget* entry = make("ENTRY" + n + "combobox");
    entry->setMinimumWidth(fontMetrics().averageCharWidth() * 28);
    row->addWidget(entry, 1);
    if (k == 0) {
      // Line 0's print setting: format bar and letter, precision, digits.
      QWidget* bar = make("FloatFormatBar1");
      bar->setFixedHeight(3 * fontMetrics().height() + 6);
      row->addWidget(bar);
      QWidget* letter = make("FFLabel1");
      letter->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("W")) + 4);
      row->addWidget(letter);
      row->addWidget(DigitsEdit(make("FloatEdit1"), 2));
      row->addWidget(make("Form4.UpDown4"));
      row->addWidget(DigitsEdit(make("FloatFdit1"), 2));
      row->addWidget(make("UpDown5"));
    }
    col->addWidget(panel);
  }
  // The probe is in no layout, so the form is made its parent by hand; the explicit hide keeps it
  // from appearing when the form is shown.
  QWidget* probe = make("Form4.Probe");
  probe->setParent(this);
  probe->hide();
  resize(600, 150);
}

void RegEntryForm::CloseWithMain() {
  // Nothing resets the flag, so from here on close requests are accepted.
  ending_ = true;
  hide();
}

void RegEntryForm::closeEvent(QCloseEvent* e) {
  // Only the main window closes it; a window manager's close request is
  // refused while the program runs. At its end a refusal would stop the quit.
  if (ending_)
    e->accept();
  else
    e->ignore();
}

}  // namespace varnex
