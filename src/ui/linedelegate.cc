#include "ui/linedelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace varnex {

namespace {
// Texts kept before the cache starts afresh: a few views' worth of lines.
constexpr int kLaidMax = 2048;
constexpr int kMargin = 3;  // the text's distance from the line's left edge
}  // namespace

const QStaticText& LineDelegate::Laid(const QString& text) const {
  auto it = laid_.find(text);
  if (it != laid_.end()) return *it;
  if (laid_.size() >= kLaidMax) laid_.clear();
  QStaticText s(text);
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
  const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
  const QColor ink = selected ? option.palette.color(group, QPalette::HighlightedText)
                     : index.data(Qt::ForegroundRole).canConvert<QBrush>()
                         ? index.data(Qt::ForegroundRole).value<QBrush>().color()
                         : option.palette.color(group, QPalette::Text);
  painter->save();
  painter->setFont(option.font);
  painter->setPen(ink);
  const QFontMetrics& fm = option.fontMetrics;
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
}

void LineList::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles) {
  if (topLeft.row() == 0)
    QListWidget::dataChanged(topLeft, bottomRight, roles);
  else
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);  // a repaint of those lines
}

}  // namespace varnex
