/*
 * Builds a column of two auto-repeating arrow buttons in a fixed size and passes their clicks on
 * as one signal, stepped, with +1 or -1.
 */
#include "ui/updown.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace varnex {

UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent) {
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  // As high as a line edit beside it, from the font.
  const int half = (fontMetrics().height() + 8) / 2;
  const int wide = std::max(14, half + 2);
  for (int delta : {1, -1}) {
    auto* b = new QToolButton(this);
    b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
    b->setAccessibleName(delta > 0 ? "up" : "down");
    b->setAutoRepeat(true);
    // A click must not take the keyboard focus away from the number being edited.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(wide, half);
    connect(b, &QToolButton::clicked, this, [this, delta] { emit stepped(delta); });
    col->addWidget(b);
  }
  setFixedSize(wide, 2 * half);
}

}  // namespace varnex
