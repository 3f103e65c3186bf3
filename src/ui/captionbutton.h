// A push button as large as its widest caption needs in the current font and
// style, so no caption is cut at any desktop font or scale.
#pragma once

#include <QPushButton>
#include <QStringList>

namespace varnex {

class CaptionButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CaptionButton(QWidget* parent = nullptr);
  // Every caption the button may show (e.g. "sin" and "sinh"); the size
  // allows for the widest.
  void SetCaptions(const QStringList& captions);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QStringList captions_;
  // Layouts ask for the hint many times while a window is built; measuring
  // the captions each time was most of the start-up. Valid for hintText_ in
  // the current font and style.
  mutable QSize hint_;
  mutable QString hintText_;
};

}  // namespace varnex
