// The face of the columns of figures (stack, registers, tape, lists, the
// print text): fixed-pitch whatever the desktop names as its fixed font.
#pragma once

#include <QFont>

namespace varnex {

// A fixed-pitch face at the size of the ordinary text: desktopFixed when it
// is fixed-pitch, else the first installed of DejaVu Sans Mono, Noto Sans
// Mono, Liberation Mono and the "monospace" family.
QFont ColumnFont(const QFont& ordinary, const QFont& desktopFixed);
// The same for the desktop's own fixed font.
QFont ColumnFont(const QFont& ordinary);

}  // namespace varnex
