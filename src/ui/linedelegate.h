// How the stack, register, tape and other views draw a line: its text laid
// out once and kept (a repaint only draws it), and for the register view a
// second column with the register's name.
#pragma once

#include <QHash>
#include <QListWidget>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <string>
#include <vector>

namespace varnex {

// The item role that holds a line's second column.
constexpr int kNoteRole = Qt::UserRole + 1;

class LineDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit LineDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  // Laid-out texts by their text: a line that moves down the stack (DUP,
  // DROP) keeps its layout, so a command lays out only the lines it made.
  const QStaticText& Laid(const QString& text) const;
  mutable QHash<QString, QStaticText> laid_;
};

// A list of such lines, all of one height (the first line's size stands for
// all), laid out by arithmetic: a line added, removed or changed costs that
// line, whatever the list holds (the tape's thousand steps, a table's
// million lines). Lines that only moved (a stack after DUP or DROP, the
// tape when its oldest step falls off) are moved on screen, not drawn again.
class LineList : public QListWidget {
  Q_OBJECT
 public:
  explicit LineList(QWidget* parent = nullptr);
  // Shows these lines (and second columns, if any): only the lines that
  // changed are set, and lines that moved by one are scrolled into place.
  void ShowLines(const std::vector<std::string>& lines, const std::vector<std::string>* notes);

  QRect visualRect(const QModelIndex& index) const override;
  // QListWidget's own calls the list view's geometry, not this one's.
  void scrollToItem(const QListWidgetItem* item, ScrollHint hint = EnsureVisible) {
    scrollTo(indexFromItem(item), hint);
  }
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& p) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void doItemsLayout() override;
  void updateGeometries() override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles) override;
  void scrollContentsBy(int dx, int dy) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  QSize viewportSizeHint() const override;
  void changeEvent(QEvent* event) override;

 private:
  // The lines' height and the width of the first line, measured once.
  void Measure() const;
  int RowHeight() const;
  int Rows() const { return count(); }
  int RowTop(int row) const { return row * RowHeight() - verticalOffset(); }
  // The rows at least partly in the viewport, first and last (last < first: none).
  std::pair<int, int> VisibleRows() const;
  // The rows from `row` on move down by dy pixels (up when negative); with
  // no rows below them only their own place is drawn again.
  void ShiftFrom(int row, int dy, bool below);
  // Rows whose text changed but whose pixels are already right.
  bool Quiet(int row) const { return row >= quietFirst_ && row <= quietLast_; }
  bool Decorated(int row) const;
  // The scroll bars follow the rows once the event that changed them is done.
  void OweGeometry();
  void SettleGeometry();

  mutable bool measured_ = false;
  mutable int rowHeight_ = 1;
  mutable int width_ = 0;
  bool geometryOwed_ = false;
  int quietFirst_ = 0, quietLast_ = -1;
  std::vector<std::string> shown_, shownNotes_;  // what ShowLines set
};

}  // namespace varnex
