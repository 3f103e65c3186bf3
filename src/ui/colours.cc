#include "ui/colours.h"

namespace varnex {

namespace {

// a and b mixed, t of b.
QColor Mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                          a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t);
}

}  // namespace

bool DarkPalette(const QPalette& p) { return p.color(QPalette::Window).lightness() < 128; }

QColor WarningText(const QPalette& p) {
  return DarkPalette(p) ? QColor(255, 110, 110) : QColor(Qt::red);
}

QColor HotLightText(const QPalette& p) {
  return DarkPalette(p) ? QColor(102, 178, 255) : QColor(0, 102, 204);
}

QColor GradientBase(const QPalette& p) {
  const QColor caption(185, 209, 234);
  return DarkPalette(p) ? Mix(p.color(QPalette::Base), caption, 0.3) : caption;
}

QColor EntryPanel(const QPalette& p, bool skyBlue) {
  const QColor grey(223, 223, 223), sky(166, 202, 240);
  if (!DarkPalette(p)) return skyBlue ? sky : grey;
  // On a dark theme the same hues, dark enough for light text.
  const QColor window = p.color(QPalette::Window);
  return skyBlue ? Mix(window, sky, 0.35) : Mix(window, grey, 0.08);
}

}  // namespace varnex
