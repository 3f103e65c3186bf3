// How a screen reader names the controls: a caption speaks for itself; a
// view, a field or a label that shows a value is named by what it holds.
#pragma once

#include <QString>
#include <string>

class QLabel;
class QWidget;

namespace varnex {

// What the control of that component name (a satellite's without its
// window's prefix) holds, e.g. "stack", "entry line", "error"; empty for a
// control whose caption names it.
QString HeldName(const std::string& component);
// Names w for a screen reader: what it holds (its editor too, for a combo
// box), and its tooltip as description.
void NameForReaders(QWidget* w, const std::string& component);
// A label that holds a value reads with it: "error: Entry?", "stack depth: 3".
void NameLabel(QLabel* label, const QString& held, const QString& text);

}  // namespace varnex
