#include "ui/captionbutton.h"

#include <QStyle>
#include <QStyleOptionButton>

namespace varnex {

CaptionButton::CaptionButton(QWidget* parent) : QPushButton(parent) {
  setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

void CaptionButton::SetCaptions(const QStringList& captions) {
  captions_ = captions;
  updateGeometry();
}

QSize CaptionButton::sizeHint() const {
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
  return QSize(text + 2 * (frame + air), fm.height() + 2 * frame + 2);
}

}  // namespace varnex
