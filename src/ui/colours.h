// Colours that carry meaning (a warning, the I-stack view, a changed line),
// derived from the palette so that they read on light and dark themes alike.
#pragma once

#include <QColor>
#include <QPalette>

namespace varnex {

// True when the palette draws dark backgrounds.
bool DarkPalette(const QPalette& p);
// Text of a warning label (depth beyond 28, an I-stack overflow).
QColor WarningText(const QPalette& p);
// Text of a label that points at a partner line (FROM/TO of a structure).
QColor HotLightText(const QPalette& p);
// Background of the stack view while it shows the I-stack: the gradient
// colour of an active caption.
QColor GradientBase(const QPalette& p);
// Background of a register entry line: light grey when shown or stored, sky
// blue when its text changed but was not stored.
QColor EntryPanel(const QPalette& p, bool skyBlue);

}  // namespace varnex
