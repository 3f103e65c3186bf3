/*
 * Builds the print collector window and keeps its widgets and the text model in step. Edits in the
 * memo go to the model with the caret position, while write and erase run handlers found in the
 * control registry; both then call afterEvent_. Redraw works the other way and copies text,
 * labels, file name and visibility from the model to the widgets, with the memo's signals blocked
 * so that the copy does not return as an edit. The flag ending_ separates closing along with the
 * main window from closing this window alone.
 */
#include "ui/collectorwindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/accessnames.h"
#include "ui/fixedfont.h"
#include "ui/plots_api.h"

namespace varnex {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// The model, registry and host are held by reference and must outlive the window; the child
// widgets belong to it through their Qt parents.
CollectorWindow::CollectorWindow(PrintCollector& model, ControlRegistry& controls, Host& host,
                                 QWidget* parent, std::function<void()> afterEvent)
    : QWidget(parent, Qt::Window),
      model_(model),
      controls_(controls),
      host_(host),
      afterEvent_(std::move(afterEvent)) {
  setObjectName("Form3");
  setWindowTitle(kCollectorCaption);
  // Prints show the window; the keyboard stays with the main window.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setMinimumSize(450, 359);
  setMaximumSize(1000, 700);
  resize(560, 420);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  auto* panel = new QFrame(this);
  panel->setObjectName("IPanel");
  panel->setFrameShape(QFrame::StyledPanel);
  outer->addWidget(panel);
  auto* col = new QVBoxLayout(panel);
  col->setContentsMargins(6, 6, 6, 6);
  col->setSpacing(4);

  auto* head = new QHBoxLayout;
  total_ = new QLabel(panel);
  total_->setObjectName("TOTALlINESlabel");
  total_->setToolTip("lines in the text");
  pos_ = new QLabel(panel);
  pos_->setObjectName("THISPAGELINESliabe");
  pos_->setToolTip("the line the cursor is on");
  auto* erase = new QToolButton(panel);
  erase->setObjectName("SpeedButton1");
  erase->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  erase->setToolTip("erase the whole text");
  connect(erase, &QToolButton::clicked, this, [this] { Click("SpeedButton1"); });
  head->addWidget(total_);
  head->addSpacing(16);
  head->addWidget(pos_);
  head->addStretch(1);
  head->addWidget(erase);
  col->addLayout(head);

  memo_ = new QPlainTextEdit(panel);
  memo_->setObjectName("Memo1");
  memo_->setFont(ColumnFont(font()));
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->installEventFilter(this);
  // Mouse events of a scroll area arrive at its viewport and key events at the memo itself, so the
  // filter watches both.
  memo_->viewport()->installEventFilter(this);
  connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
    model_.SetText(memo_->toPlainText().toStdString(), CursorPos());
    afterEvent_();
  });
  col->addWidget(memo_, 1);

  auto* foot = new QHBoxLayout;
  auto* write = new QPushButton("write", panel);
  write->setObjectName("WRITETOFILEButton");
  connect(write, &QPushButton::clicked, this, [this] { Click("WRITETOFILEButton"); });
  name_ = new QLineEdit(panel);
  name_->setObjectName("PRINTFILEnameEdit");
  name_->setToolTip("the file written last; copy it from here");
  // textEdited fires for the user's typing only, so the setText in Redraw does not come back
  // through here.
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (Control* c = controls_.Find("PRINTFILEnameEdit")) c->type(t.toStdString());
    afterEvent_();
  });
  auto* print = new QPushButton("print\u2026", panel);
  print->setObjectName("PRINTbutton");
  print->setToolTip("print the text on paper");
  connect(print, &QPushButton::clicked, this, [this] { Print(); });
  auto* pdf = new QPushButton("PDF\u2026", panel);
  pdf->setObjectName("PDFbutton");
  pdf->setToolTip("write the text to a PDF file");
  connect(pdf, &QPushButton::clicked, this, [this] { Pdf(); });
  foot->addWidget(write);
  foot->addWidget(print);
  foot->addWidget(pdf);
  foot->addWidget(name_, 1);
  col->addLayout(foot);
  // Runs once all children exist. Object names double as component names here, so "Memo1" is read
  // as "print text"; renaming a widget would lose its entry in the table.
  for (QWidget* w : findChildren<QWidget*>())
    if (!w->objectName().isEmpty()) NameForReaders(w, w->objectName().toStdString());

  // Fills the widgets from what the model already holds, and shows the window at once if the model
  // is marked visible.
  Redraw(rPrint);
}

// An empty text is ignored without a message. When the plots module cannot be had, Plots returns
// null and the reason it left in why goes to the user.
void CollectorWindow::Print() {
  if (model_.Lines().empty()) return;
  std::string why;
  if (const PlotsModule* m = Plots(&why))
    m->print(this, model_.Lines(), model_.PageTitle());
  else
    host_.Message("no printing: " + why);
}

void CollectorWindow::Pdf() {
  if (model_.Lines().empty()) return;
  std::string why;
  // The model carries out the export itself and is only handed the module's renderer.
  if (const PlotsModule* m = Plots(&why))
    model_.PDFbuttonClick(m->renderPdf);
  else
    host_.Message("no PDF: " + why);
  afterEvent_();
}

int CollectorWindow::CursorPos() const { return memo_->textCursor().position(); }

void CollectorWindow::Click(const char* control) {
  if (Control* c = controls_.Find(control); c && c->click) c->click();
  afterEvent_();
}

void CollectorWindow::Redraw(uint32_t dirty) {
  if (!(dirty & rPrint)) return;
  const QString text = Q(model_.Text());
  const QString shown = memo_->toPlainText();
  // When both texts agree, as they can after the user's own typing, neither the caret nor the
  // scroll position is touched.
  if (text != shown) {
    QSignalBlocker block(memo_);
    QScrollBar* bar = memo_->verticalScrollBar();
    // The line break in the test makes sure that whole lines were added: "12" growing to "123" is
    // a replacement. With "a" shown and "a\nb" in the model, mid(1) inserts "\nb".
    if (!shown.isEmpty() && text.startsWith(shown + "\n")) {
      // Appended lines: add them at the end and follow them, the caret stays.
      QTextCursor end(memo_->document());
      end.movePosition(QTextCursor::End);
      end.insertText(text.mid(shown.size()));
    } else {
      // Replacing the whole text puts the caret back at the start and clears the memo's undo
      // history.
      memo_->setPlainText(text);
    }
    bar->setValue(bar->maximum());
  }
  total_->setText(Q(model_.TOTALlINESlabel));
  pos_->setText(Q(model_.THISPAGELINESliabe));
  // The name edit only shows the name, all of it selected for copying.
  name_->setText(Q(model_.fileName));
  name_->selectAll();
  if (model_.visible != isVisible()) setVisible(model_.visible);
}

bool CollectorWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == memo_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The filter runs before the memo handles the key, so this is the caret position before the
    // key moves it.
    model_.OnMwmo1KeyDown(CursorPos());
    afterEvent_();
    // Enter inserts no line break: one memo line is one print line.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
  } else if (watched == memo_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    model_.Memo1Change(CursorPos());
    afterEvent_();
  }
  return QWidget::eventFilter(watched, event);
}

// Once it has succeeded, further calls return true without asking again. A refused save leaves
// ending_ false, so the next attempt asks anew.
bool CollectorWindow::CloseWithMain() {
  if (ending_) return true;
  if (model_.Unsaved()) {
    // The text to be saved is on screen while its question is asked.
    model_.Show();
    afterEvent_();
    const bool saved = model_.QueryEnd();
    afterEvent_();
    if (!saved) return false;
  }
  // Set before hiding, so that a close event arriving later does not report FormClose to the
  // model.
  ending_ = true;
  hide();
  return true;
}

// Accepting the event only hides the window, as it is not set to delete itself on closing, and
// Redraw can show it again.
void CollectorWindow::closeEvent(QCloseEvent* event) {
  if (!ending_) {
    model_.FormClose();
    afterEvent_();
  }
  event->accept();
}

}  // namespace varnex
