#include "ui/updown.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace varnex {

UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent) {
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  for (int delta : {1, -1}) {
    auto* b = new QToolButton(this);
    b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(14, 11);
    connect(b, &QToolButton::clicked, this, [this, delta] { emit stepped(delta); });
    col->addWidget(b);
  }
  setFixedSize(14, 22);
}

}  // namespace varnex
