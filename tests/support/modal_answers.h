// Answers modal boxes and dialogs as each one opens: a step runs inside the
// box's own event loop, posted the moment the box is shown, so no test waits
// for a box by the clock. A box beyond the steps is rejected (and noted), so
// an unexpected question fails the test instead of hanging it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace varnex {

class ModalAnswers : public QObject {
 public:
  using Step = std::function<void(QWidget*)>;
  explicit ModalAnswers(std::vector<Step> steps = {}) : steps_(std::move(steps)) {
    qApp->installEventFilter(this);
  }
  ~ModalAnswers() override { qApp->removeEventFilter(this); }
  // The class name of every box shown, answered or not.
  std::vector<std::string> seen;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (!w->isWindow() || !w->isModal()) return false;
    seen.push_back(w->metaObject()->className());
    const std::size_t k = next_++;
    QMetaObject::invokeMethod(
        this,
        [this, k, box = QPointer<QWidget>(w)] {
          if (!box || !box->isVisible()) return;
          if (k < steps_.size()) {
            steps_[k](box);
          } else if (auto* d = qobject_cast<QDialog*>(box.data())) {
            d->reject();
          }
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

}  // namespace varnex
