// The two small arrows beside a number edit: each press steps the number.
#pragma once

#include <QWidget>

namespace varnex {

class UpDownArrows : public QWidget {
  Q_OBJECT
 public:
  explicit UpDownArrows(QWidget* parent = nullptr);

 signals:
  void stepped(int delta);  // +1 up, -1 down
};

}  // namespace varnex
