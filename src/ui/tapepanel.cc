/*
 * Keeps a list view in step with the timeline, one row per step, and turns clicks and keys into
 * calls on the list control. Each of those calls is followed by afterEvent_, so the owner can
 * redraw. Redraw compares the timeline's revision with the one last drawn and rewrites the rows
 * from the first that may differ. The undo and redo actions belong to the window, and the panel
 * finds them there by name.
 */
#include "ui/tapepanel.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/accessnames.h"
#include "ui/fixedfont.h"
#include "ui/linedelegate.h"

namespace varnex {

TapePanel::TapePanel(Timeline& timeline, Control& list, std::function<void()> afterEvent,
                     QWidget* parent)
    : QFrame(parent), timeline_(timeline), list_(list), afterEvent_(std::move(afterEvent)) {
  setObjectName("TapeArea");
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* heading = new QLabel("paper tape", this);
  heading->setObjectName("TAPEheading");
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  layout->addWidget(heading);
  view_ = new LineList(this);
  heading->setBuddy(view_);
  view_->setObjectName(QString::fromStdString(list.name));
  view_->setProperty("control", QString::fromStdString(list.name));
  view_->setToolTip(QString::fromStdString(list.hint));
  NameForReaders(view_, list.name);
  const QFont fixed = ColumnFont(font());
  view_->setFont(fixed);
  const QFontMetrics fm(fixed);
  // Room for 48 digits beside a scroll bar, and for six lines.
  view_->setMinimumSize(fm.horizontalAdvance(QString(48, QLatin1Char('0'))) +
                            style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 10,
                        6 * fm.lineSpacing());
  layout->addWidget(view_);
  // A click (or the arrow keys) picks a line; a double click or Enter goes there.
  connect(view_, &QListWidget::currentRowChanged, this, [this](int row) {
    list_.select(row);
    afterEvent_();
  });
  connect(view_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    list_.dblclick(view_->row(item));
    afterEvent_();
  });
  view_->installEventFilter(this);

  // Its menu: the window's undo and redo, and the tape as text (also Ctrl+C here).
  view_->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The actions are looked up once, here, so AddUndoActions must have run on the parent before the
  // panel is built; otherwise the menu goes without them.
  for (const char* name : {"UndoAction", "RedoAction"})
    if (auto* a = parent ? parent->findChild<QAction*>(name) : nullptr) view_->addAction(a);
  auto* copy = new QAction("copy tape", view_);
  copy->setObjectName("CopyTapeAction");
  copy->setShortcut(QKeySequence::Copy);
  // Limits the copy key to the moments when the list itself has the focus, so it does not take
  // Ctrl+C from the window's other widgets.
  copy->setShortcutContext(Qt::WidgetShortcut);
  connect(copy, &QAction::triggered, this, [this] {
    timeline_.Settle();
    QGuiApplication::clipboard()->setText(QString::fromStdString(timeline_.TapeText()));
  });
  view_->addAction(copy);
  Redraw();
}

bool TapePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter reaches the control as a carriage return. Returning true then keeps the list view
      // from handling the key as well.
      list_.key('\r');
      afterEvent_();
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

void TapePanel::Redraw() {
  timeline_.Settle();
  // shown_ starts at the largest value, so the first call fills the list.
  if (shown_ == timeline_.Revision()) {
    // Only the pick may have moved.
    if (const int picked = list_.selected(); picked != view_->currentRow() && picked >= 0) {
      // Without the block, moving the row would emit currentRowChanged, which selects in the
      // control and calls afterEvent_ again from inside a redraw.
      QSignalBlocker block(view_);
      view_->setCurrentRow(picked);
    }
    return;
  }
  shown_ = timeline_.Revision();
  QSignalBlocker block(view_);
  // Steps that fell off the front leave the top; a step in effect before and
  // now keeps its line, so a new step composes and draws one line, not the tape.
  const uint64_t dropped = timeline_.Dropped() - shownDropped_;
  shownDropped_ = timeline_.Dropped();
  for (uint64_t k = 0; k < dropped && view_->count() > 0; ++k) delete view_->takeItem(0);
  const int n = timeline_.Steps();
  while (view_->count() > n) delete view_->takeItem(view_->count() - 1);
  // The rows to keep are those in effect both then and now, counted after the drop. With 10
  // applied before, 2 dropped and 9 applied now, min(8, 9) keeps rows 0 to 7 and drawing starts at
  // row 8. After undoing 3 of 10, min(10, 7) starts at row 7, so the undone rows turn grey.
  const int64_t kept =
      std::min<int64_t>(shownApplied_ - static_cast<int64_t>(dropped), timeline_.Applied());
  // The view has at most n rows by now, so first never exceeds n; when they are equal, the loop
  // below does nothing.
  const int first = static_cast<int>(std::clamp<int64_t>(kept, 0, view_->count()));
  shownApplied_ = timeline_.Applied();
  const std::vector<std::string> lines = list_.lineRange(first, n - 1);
  const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
  const QBrush normal = palette().brush(QPalette::Active, QPalette::Text);
  for (int i = first; i < n; ++i) {
    const QString text = QString::fromStdString(lines[i - first]);
    // An item made with the view as its parent is appended to it, so rows must be visited in
    // rising order.
    QListWidgetItem* item = i < view_->count() ? view_->item(i) : new QListWidgetItem(view_);
    if (item->text() != text) item->setText(text);
    const QBrush& ink = timeline_.Undone(i) ? grey : normal;
    if (item->foreground() != ink) item->setForeground(ink);
  }
  const int current = list_.selected();
  if (current >= 0) {
    view_->setCurrentRow(current);
    view_->scrollToItem(view_->item(current));
  } else {
    view_->clearSelection();
    view_->scrollToTop();
  }
}

// The timeline is captured by reference and must outlive the actions, while each action holds its
// own copy of afterEvent.
void AddUndoActions(QWidget* window, Timeline& timeline, std::function<void()> afterEvent) {
  auto* undo = new QAction("undo", window);
  undo->setObjectName("UndoAction");
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  QObject::connect(undo, &QAction::triggered, window, [&timeline, afterEvent] {
    timeline.Undo(1);
    afterEvent();
  });
  window->addAction(undo);
  auto* redo = new QAction("redo", window);
  redo->setObjectName("RedoAction");
  redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  QObject::connect(redo, &QAction::triggered, window, [&timeline, afterEvent] {
    timeline.Redo(1);
    afterEvent();
  });
  window->addAction(redo);
}

}  // namespace varnex
