#include "ui/captionbutton.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionButton>

namespace varnex {

CaptionButton::CaptionButton(QWidget* parent) : QPushButton(parent) {
  setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

void CaptionButton::SetCaptions(const QStringList& captions) {
  captions_ = captions;
  hint_ = QSize();
  updateGeometry();
}

void CaptionButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) hint_ = QSize();
  QPushButton::changeEvent(event);
}

QSize CaptionButton::sizeHint() const {
  // A caption the hint already allowed for does not change it.
  if (hint_.isValid() && (hintText_ == text() || captions_.contains(text()))) return hint_;
  // The style's own button hint would add a minimum width meant for dialog
  // buttons; a key needs only its frame, a little air and its text.
  const QFontMetrics fm = fontMetrics();
  int text = fm.horizontalAdvance(QStringLiteral("0"));
  for (const QString& c : captions_) text = std::max(text, fm.horizontalAdvance(c));
  if (!this->text().isEmpty()) text = std::max(text, fm.horizontalAdvance(this->text()));
  QStyleOptionButton opt;
  initStyleOption(&opt);
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this);
  const int air = std::max(2, fm.averageCharWidth() / 2);
  hintText_ = this->text();
  hint_ = QSize(text + 2 * (frame + air), fm.height() + 2 * frame + 2);
  return hint_;
}

}  // namespace varnex
