/*
 * Draws long lists of one-height text lines cheaply, by doing arithmetic on row numbers and by
 * moving pixels that are already right. A new set of lines is compared with the last one shown; a
 * run that moved by one row is scrolled, and the model is then changed only where texts differ.
 * The model's signals come back through the view's overrides, which mark the few strips to redraw
 * and leave the scroll bars to be settled once, later. Painting walks the rows under the dirty
 * rectangle and hands each to the delegate, which draws from a cache of laid-out texts. Row places
 * all rest on one measured height, so whatever may change the first line or the font must mark
 * that measure stale.
 */
#include "ui/linedelegate.h"

#include <QAccessible>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <utility>

namespace varnex {

namespace {
// Texts kept before the cache starts afresh: a few views' worth of lines.
constexpr int kLaidMax = 2048;
constexpr int kMargin = 3;  // the text's distance from the line's left edge

// A scroll bar drawn again only when what it shows moves: a line added to a
// long list changes its range by a line but its handle by less than a pixel.
class ThriftyScrollBar : public QScrollBar {
 public:
  ThriftyScrollBar(Qt::Orientation o, QWidget* parent) : QScrollBar(o, parent) {}

 protected:
  // Compares the bar's look now with its look at the last call and redraws only the difference. A
  // changed orientation or step size, the very first call, and a range that becomes or stops being
  // empty go to the base class instead.
  void sliderChange(SliderChange change) override {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const auto part = [&](QStyle::SubControl sc) {
      return style()->subControlRect(QStyle::CC_ScrollBar, &option, sc, this);
    };
    const Shown now{part(QStyle::SC_ScrollBarSlider), value() == minimum(), value() == maximum(),
                    minimum() == maximum()};
    // Stored before any return, so the next call compares with the latest state whichever path
    // this one takes.
    const Shown before = std::exchange(shown_, now);
    if (change == SliderOrientationChange || change == SliderStepsChange ||
        !before.handle.isValid() || now.empty != before.empty) {
      QScrollBar::sliderChange(change);
      return;
    }
    if (change == SliderValueChange) {
      // Sent before the repaint is decided: a value change too small to move the handle by a pixel
      // is still announced.
      QAccessibleValueChangeEvent changed(this, value());
      QAccessible::updateAccessibility(&changed);
    }
    // The handle's old and new places, and the arrows where a style greys
    // one at the end of the range.
    QRegion moved;
    // The union of two rectangles is their bounding box, so the groove between them is covered
    // too: a handle going from y 10..29 to 40..59 redraws 10..59.
    if (now.handle != before.handle) moved += now.handle | before.handle;
    if (now.atMin != before.atMin || now.atMax != before.atMax)
      moved += QRegion(part(QStyle::SC_ScrollBarAddLine)) + part(QStyle::SC_ScrollBarSubLine);
    if (!moved.isEmpty()) update(moved);
  }

 private:
  // What the bar looked like when last asked. The default handle is an invalid rectangle, which is
  // how sliderChange knows its first call.
  struct Shown {
    QRect handle;
    bool atMin = false, atMax = false, empty = false;
    bool operator==(const Shown&) const = default;
  };
  Shown shown_;
};
}  // namespace

const QStaticText& LineDelegate::Laid(const QString& text) const {
  auto it = laid_.find(text);
  if (it != laid_.end()) return *it;
  // The cache is emptied whole rather than trimmed: with 2048 texts held, the next new one starts
  // it again with a single entry.
  if (laid_.size() >= kLaidMax) laid_.clear();
  QStaticText s(text);
  // Without this the text's format would be guessed, and a line that looks like markup would be
  // drawn as rich text.
  s.setTextFormat(Qt::PlainText);
  s.setPerformanceHint(QStaticText::AggressiveCaching);
  return *laid_.insert(text, s);
}

void LineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  const QWidget* view = option.widget;
  QStyle* style = view ? view->style() : QApplication::style();
  // The line's panel as the style draws it (selection, hover, focus), without text.
  QStyleOptionViewItem panel = option;
  panel.features &= ~QStyleOptionViewItem::HasDisplay;
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, view);

  const bool selected = option.state & QStyle::State_Selected;
  // Enabled is tested before active, so a disabled list in the active window still gets the
  // disabled colours.
  const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
  // Selection wins over the item's own foreground, which might not be readable on the highlight;
  // the palette's text colour is the last resort.
  const QColor ink = selected ? option.palette.color(group, QPalette::HighlightedText)
                     : index.data(Qt::ForegroundRole).canConvert<QBrush>()
                         ? index.data(Qt::ForegroundRole).value<QBrush>().color()
                         : option.palette.color(group, QPalette::Text);
  // One painter serves all the rows of a paint event, so the font and pen set here must not reach
  // the next row.
  painter->save();
  painter->setFont(option.font);
  painter->setPen(ink);
  const QFontMetrics& fm = option.fontMetrics;
  // Static text is placed by its top left corner, not its baseline: a 20 pixel line with a 16
  // pixel font starts 2 pixels down.
  const int y = option.rect.top() + (option.rect.height() - fm.height()) / 2;
  const QStaticText& line = Laid(index.data(Qt::DisplayRole).toString());
  const QPoint at(option.rect.left() + kMargin, y);
  painter->drawStaticText(at, line);
  const QString note = index.data(kNoteRole).toString();
  if (!note.isEmpty()) {
    // The name after the value, one character apart, in a quieter ink.
    if (!selected) painter->setPen(option.palette.color(group, QPalette::PlaceholderText));
    painter->drawStaticText(at + QPoint(qRound(line.size().width()) + fm.averageCharWidth(), 0),
                            Laid(note));
  }
  painter->restore();
}

QSize LineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The lines' height as the style gives it; room for the name beside the value.
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  const QString note = index.data(kNoteRole).toString();
  if (!note.isEmpty())
    size.rwidth() +=
        option.fontMetrics.averageCharWidth() + option.fontMetrics.horizontalAdvance(note);
  return size;
}

LineList::LineList(QWidget* parent) : QListWidget(parent) {
  setUniformItemSizes(true);
  setItemDelegate(new LineDelegate(this));
  // The scroll bars count pixels: a row's place is its number times its height.
  setVerticalScrollMode(ScrollPerPixel);
  setHorizontalScrollMode(ScrollPerPixel);
  setVerticalScrollBar(new ThriftyScrollBar(Qt::Vertical, this));
  setHorizontalScrollBar(new ThriftyScrollBar(Qt::Horizontal, this));
  // rowsAboutToBeRemoved runs while the old rows still count. The measure and the scroll range
  // have to wait for this signal, sent once they are gone.
  connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] {
    measured_ = false;
    OweGeometry();
  });
}

void LineList::OweGeometry() {
  // Once for all the rows added and removed in one event: a line that falls
  // off the front as another comes at the end leaves the scroll bar as it was.
  if (geometryOwed_) return;
  // Cleared by updateGeometries, so a geometry update that comes sooner for another reason turns
  // the queued call into a no-op.
  geometryOwed_ = true;
  QMetaObject::invokeMethod(
      this, [this] { SettleGeometry(); }, Qt::QueuedConnection);
}

// Called from the event queue, and directly by scrollTo, which can't wait for it.
void LineList::SettleGeometry() {
  if (geometryOwed_) updateGeometries();
}

// Asks the delegate for the first row's size only. An empty list takes the font's height and stays
// unmeasured, so the first real row is measured when it comes.
void LineList::Measure() const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QModelIndex first = model()->index(0, 0, rootIndex());
  const QSize size = itemDelegate()->sizeHint(option, first);
  // Never below 1, because the row arithmetic divides by this height.
  rowHeight_ = std::max(1, first.isValid() ? size.height() : option.fontMetrics.height());
  width_ = first.isValid() ? size.width() : 0;
  measured_ = first.isValid();
}

int LineList::RowHeight() const {
  if (!measured_) Measure();
  return rowHeight_;
}

// With rows 20 pixels high, an offset of 30 and a viewport of 100, this gives 30 / 20 = 1 and 129
// / 20 = 6. An empty list gives 0 and -1.
std::pair<int, int> LineList::VisibleRows() const {
  const int h = RowHeight();
  const int top = verticalOffset();
  return {std::max(0, top / h), std::min(Rows() - 1, (top + viewport()->height() - 1) / h)};
}

// Tells whether a row carries a selection or focus mark. These belong to the row number, not to
// the text, so pixels scrolled to another row may bring the wrong mark along.
bool LineList::Decorated(int row) const {
  if (row < 0 || row >= Rows()) return false;
  const QModelIndex i = model()->index(row, 0, rootIndex());
  return selectionModel()->isSelected(i) ||
         (i == currentIndex() && (hasFocus() || viewport()->hasFocus()));
}

void LineList::ShiftFrom(int row, int dy, bool below) {
  const QRect shown = viewport()->rect();
  // Rows starting above the viewport shift everything shown, hence the clamp to 0.
  const int top = std::max(0, RowTop(row));
  if (top >= shown.height()) return;  // below what is shown
  if (!below) {
    // Nothing under these rows moves: only their own place is drawn.
    viewport()->update(QRect(0, top, shown.width(), std::abs(dy)) & shown);
    return;
  }
  // With 18 pixel rows, no offset and one row inserted at row 3, the strip from y 54 down moves by
  // 18 and only 54..71 is drawn. A negative dy pushes removed rows out of the strip's top and
  // uncovers its bottom.
  viewport()->scroll(0, dy, QRect(0, top, shown.width(), shown.height() - top));
}

// When notes are given there must be one for each line, as both are indexed by the same row
// number. The pixels are scrolled first, while the rows still stand as they were, and the model is
// brought into line afterwards.
void LineList::ShowLines(const std::vector<std::string>& lines,
                         const std::vector<std::string>* notes) {
  const int n = static_cast<int>(lines.size());
  const auto q = [](const std::string& s) { return QString::fromStdString(s); };
  if (static_cast<int>(shown_.size()) != count() ||
      (notes && shownNotes_.size() != shown_.size())) {
    // Not drawn by this function before: all of it afresh.
    clear();
    QStringList all;
    all.reserve(n);
    for (const std::string& s : lines) all << q(s);
    addItems(all);
    shown_.clear();
    shownNotes_.clear();
  }
  const int had = static_cast<int>(shown_.size());
  const auto same = [&](int now, int before) {
    return lines[now] == shown_[before] && (!notes || (*notes)[now] == shownNotes_[before]);
  };
  // Lines that moved by one (DUP, DROP, a script line inserted): the longest
  // run of them on screen is moved there, only the line it uncovers drawn.
  int bestGain = 1, runFirst = 0, runLast = -1, shift = 0;
  const auto [first, last] = VisibleRows();
  // Tries lines moved down (1), then up (-1). The gain counts rows that would otherwise be
  // redrawn, and a run must save at least two. For A B C D becoming A A B C D with four rows
  // visible, rows 1 to 3 match the old rows 0 to 2: the gain is 3 and the shift 1.
  for (const int s : {1, -1}) {
    int a = first, gain = 0;
    // Goes one past the last visible row, where the test always fails, so that a run reaching the
    // bottom is closed and weighed too.
    for (int i = first; i <= last + 1; ++i) {
      const bool ok =
          i <= last && i < std::min(n, had) && i - s >= 0 && i - s < had && same(i, i - s);
      if (ok) {
        gain += !same(i, i);
        continue;
      }
      if (gain > bestGain) {
        bestGain = gain;
        runFirst = a;
        runLast = i - 1;
        shift = s;
      }
      a = i + 1;
      gain = 0;
    }
  }
  if (shift) {
    const int h = RowHeight();
    const QRect run =
        QRect(0, RowTop(runFirst), viewport()->width(), (runLast - runFirst + 1) * h) &
        viewport()->rect();
    // Scrolling is confined to the run's own rectangle: its other rows receive their neighbour's
    // pixels, and the row uncovered at one end is marked for drawing.
    viewport()->scroll(0, shift * h, run);
    // Setting the texts below makes dataChanged fire for these rows; being quiet, they are not
    // marked for drawing a second time.
    quietFirst_ = runFirst;
    quietLast_ = runLast;
    // A highlight moved with its line: drawn again where it is and was.
    for (int i = runFirst; i <= runLast; ++i)
      if (Decorated(i) != Decorated(i - shift))
        viewport()->update(visualRect(model()->index(i, 0, rootIndex())));
  }
  if (n < had) model()->removeRows(n, had - n, rootIndex());
  if (n > had) {
    QStringList tail;
    for (int i = had; i < n; ++i) tail << q(lines[i]);
    addItems(tail);
  }
  for (int i = 0; i < n; ++i) {
    const bool fresh = i >= had;
    if (!fresh && same(i, i)) continue;
    QListWidgetItem* it = item(i);
    const QString text = q(lines[i]);
    // A row where only the note differs keeps its text untouched, and a fresh row got its text
    // when it was added.
    if (!fresh && lines[i] != shown_[i]) it->setText(text);
    if (!notes) continue;
    const QString note = q((*notes)[i]);
    it->setData(kNoteRole, note);
    // A screen reader reads the name with the value.
    it->setData(Qt::AccessibleTextRole,
                note.isEmpty() ? QVariant() : QVariant(text.simplified() + ", " + note));
  }
  // Back to an empty range, or later changes to these rows would never be drawn.
  quietFirst_ = 0;
  quietLast_ = -1;
  // The next call compares with these copies, not with the items themselves.
  shown_ = lines;
  if (notes)
    shownNotes_ = *notes;
  else
    shownNotes_.clear();
}

QRect LineList::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= Rows()) return {};
  // At least as wide as the viewport, so the highlight spans the view even when the first line is
  // short.
  return QRect(-horizontalOffset(), RowTop(index.row()), std::max(width_, viewport()->width()),
               RowHeight());
}

QModelIndex LineList::indexAt(const QPoint& p) const {
  const int y = p.y() + verticalOffset();
  // Checked before dividing: integer division rounds towards zero, and -5 / 18 would pass for row
  // 0.
  if (y < 0 || p.x() < 0) return {};
  const int row = y / RowHeight();
  return row < Rows() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

void LineList::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  // Pending layout and owed geometry come first, since the scroll bar clamps to its range, and a
  // row just added may lie beyond the old one.
  executeDelayedItemsLayout();
  SettleGeometry();
  const int h = RowHeight(), top = index.row() * h, shown = viewport()->height();
  int value = verticalScrollBar()->value();
  switch (hint) {
    case EnsureVisible:
      if (top < value)
        value = top;
      else if (top + h > value + shown)
        value = top + h - shown;
      break;
    case PositionAtTop:
      value = top;
      break;
    case PositionAtBottom:
      value = top + h - shown;
      break;
    case PositionAtCenter:
      value = top - (shown - h) / 2;
      break;
  }
  // The scroll bar clamps the value, so targets before the start or past the end need no check
  // above.
  verticalScrollBar()->setValue(value);
}

void LineList::paintEvent(QPaintEvent* event) {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  QPainter painter(viewport());
  // Each row starts again from this state; otherwise one row's selected or focus flag would stay
  // on for those after it.
  const QStyle::State state = option.state;
  const QModelIndex current = currentIndex();
  const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
  const int h = RowHeight();
  const QRect area = event->rect();
  const int first = std::max(0, (area.top() + verticalOffset()) / h);
  const int last = std::min(Rows() - 1, (area.bottom() + verticalOffset()) / h);
  QAbstractItemDelegate* delegate = itemDelegate();
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = model()->index(row, 0, rootIndex());
    option.rect = visualRect(index);
    option.state = state;
    if (selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
    if (focus && index == current) option.state |= QStyle::State_HasFocus;
    delegate->paint(&painter, option, index);
  }
}

void LineList::doItemsLayout() {
  measured_ = false;
  // Calls past the list view's own version on purpose, as its layout of the single items is not
  // used here.
  QAbstractItemView::doItemsLayout();  // the scroll bars, and every line drawn
}

void LineList::updateGeometries() {
  geometryOwed_ = false;
  // Asked for first because it may measure, which also refreshes the width used for the horizontal
  // range.
  const int h = RowHeight();
  const QSize shown = viewport()->size();
  verticalScrollBar()->setSingleStep(h);
  verticalScrollBar()->setPageStep(std::max(h, shown.height()));
  // 1000 rows of 18 pixels in a viewport of 400 give 0..17600; a list that fits gives 0..0.
  verticalScrollBar()->setRange(0, std::max(0, Rows() * h - shown.height()));
  horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
  horizontalScrollBar()->setPageStep(std::max(1, shown.width()));
  horizontalScrollBar()->setRange(0, std::max(0, width_ - shown.width()));
  QAbstractItemView::updateGeometries();
}

void LineList::rowsInserted(const QModelIndex& parent, int start, int end) {
  QAbstractItemView::rowsInserted(parent, start, end);
  // Must precede RowHeight below, so that the shift uses the new first line's height.
  if (start == 0) measured_ = false;
  ShiftFrom(start, (end - start + 1) * RowHeight(), end + 1 < Rows());
  OweGeometry();
}

void LineList::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  ShiftFrom(start, -(end - start + 1) * RowHeight(), end + 1 < Rows());
  QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
}

void LineList::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles) {
  const int first = topLeft.row(), last = bottomRight.row();
  if (first == 0) {
    // The first line's size stands for all.
    const int before = rowHeight_;
    measured_ = false;
    // A new height moves every row, so the whole viewport is drawn.
    if (RowHeight() != before) viewport()->update();
    OweGeometry();
  }
  const auto [top, bottom] = VisibleRows();
  for (int row = std::max(first, top); row <= std::min(last, bottom); ++row)
    if (!Quiet(row)) viewport()->update(visualRect(model()->index(row, 0, rootIndex())));
#if QT_CONFIG(accessibility)
  if (QAccessible::isActive()) {
    // Quiet rows are announced as well: their pixels are right, but their text is new.
    QAccessibleTableModelChangeEvent changed(this, QAccessibleTableModelChangeEvent::DataChanged);
    changed.setFirstRow(first);
    changed.setLastRow(last);
    changed.setFirstColumn(0);
    changed.setLastColumn(0);
    QAccessible::updateAccessibility(&changed);
  }
#endif
  Q_UNUSED(roles);
}

void LineList::scrollContentsBy(int dx, int dy) {
  // Areas still waiting to be drawn are adjusted before the pixels move, to stay matched to their
  // content.
  scrollDirtyRegion(dx, dy);
  viewport()->scroll(dx, dy);
}

QModelIndex LineList::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int n = Rows();
  if (n == 0) return {};
  const QModelIndex current = currentIndex();
  const int page = std::max(1, viewport()->height() / RowHeight());
  // With no current row, -1 lets Down land on row 0, and Page Down on the last row of the first
  // page. The clamp at the end catches steps past either end.
  int row = current.isValid() ? current.row() : -1;
  switch (action) {
    case MoveUp:
    case MovePrevious:
      row = row < 0 ? 0 : row - 1;
      break;
    case MoveDown:
    case MoveNext:
      row = row + 1;
      break;
    case MovePageUp:
      row -= page;
      break;
    case MovePageDown:
      row = row < 0 ? page - 1 : row + page;
      break;
    case MoveHome:
      row = 0;
      break;
    case MoveEnd:
      row = n - 1;
      break;
    case MoveLeft:
    case MoveRight:
      return current;
  }
  return model()->index(std::clamp(row, 0, n - 1), 0, rootIndex());
}

void LineList::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
  const QRect r = rect.normalized();
  const int h = RowHeight(), n = Rows();
  const int first = std::max(0, (r.top() + verticalOffset()) / h);
  const int last = std::min(n - 1, (r.bottom() + verticalOffset()) / h);
  QItemSelection picked;
  if (first <= last)
    picked.select(model()->index(first, 0, rootIndex()), model()->index(last, 0, rootIndex()));
  // An empty pick is passed on too, so that flags asking to clear still clear the old selection.
  selectionModel()->select(picked, flags);
}

QRegion LineList::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const auto [top, bottom] = VisibleRows();
  for (const QItemSelectionRange& range : selection) {
    // Cut to the visible rows, so a selection over a huge list costs no more than what is on
    // screen.
    const int first = std::max(range.top(), top), last = std::min(range.bottom(), bottom);
    if (first > last) continue;
    region += QRect(0, RowTop(first), viewport()->width(), (last - first + 1) * RowHeight());
  }
  return region;
}

int LineList::horizontalOffset() const { return horizontalScrollBar()->value(); }

int LineList::verticalOffset() const { return verticalScrollBar()->value(); }

QSize LineList::viewportSizeHint() const { return QSize(width_, Rows() * RowHeight()); }

void LineList::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
    measured_ = false;
  QListWidget::changeEvent(event);
}

}  // namespace varnex
