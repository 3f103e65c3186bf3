#include "ui/fixedfont.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace varnex {

namespace {

bool FixedPitch(const QFont& f) { return QFontInfo(f).fixedPitch(); }

// Desktop recipes (qt6ct's defaults among them) may name a proportional face
// as the fixed one; columns of figures then go ragged.
QFont Monospaced(const QFont& desktopFixed) {
  if (FixedPitch(desktopFixed)) return desktopFixed;
  for (const char* family :
       {"DejaVu Sans Mono", "Noto Sans Mono", "Liberation Mono", "monospace"}) {
    QFont f(QString::fromLatin1(family));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    if (FixedPitch(f)) return f;
  }
  QFont any = desktopFixed;  // nothing fixed-pitch installed: ask by hint alone
  any.setStyleHint(QFont::TypeWriter);
  any.setFixedPitch(true);
  return any;
}

}  // namespace

QFont ColumnFont(const QFont& ordinary, const QFont& desktopFixed) {
  QFont f = Monospaced(desktopFixed);
  if (ordinary.pointSizeF() > 0) f.setPointSizeF(ordinary.pointSizeF());
  return f;
}

QFont ColumnFont(const QFont& ordinary) {
  // Looked up once: every view asks, and the desktop's font does not change
  // while the program runs.
  static const QFont face = Monospaced(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  QFont f = face;
  if (ordinary.pointSizeF() > 0) f.setPointSizeF(ordinary.pointSizeF());
  return f;
}

}  // namespace varnex
