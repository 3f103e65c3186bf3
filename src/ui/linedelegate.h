// How the stack, register and tape views draw a line: its text laid out once
// and kept (a repaint only draws it), and for the register view a second
// column with the register's name.
#pragma once

#include <QHash>
#include <QListWidget>
#include <QStaticText>
#include <QStyledItemDelegate>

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

// A list of such lines, all of one height: a line whose text changes is
// repainted, and the list is laid out again only when its first line (whose
// size stands for all) changes.
class LineList : public QListWidget {
  Q_OBJECT
 public:
  explicit LineList(QWidget* parent = nullptr);

 protected:
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles) override;
};

}  // namespace varnex
