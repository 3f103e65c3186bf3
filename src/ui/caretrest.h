// The caret stops blinking a few seconds after the last key or click, as
// desktops do, so an idle window sleeps; the next key or click wakes it.
#pragma once

#include <QObject>
#include <QTimer>

namespace varnex {

class CaretRest : public QObject {
  Q_OBJECT
 public:
  static constexpr int kBlinkMs = 5000;  // blinking after the last input
  explicit CaretRest(QObject* parent);
  ~CaretRest() override;
  bool Resting() const { return resting_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Rest();
  void Wake();
  QTimer timer_;
  int flashMs_;  // the desktop's blink period
  bool resting_ = false;
};

}  // namespace varnex
