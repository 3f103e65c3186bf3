// The on-screen keyboard: the letter keyboard QWERTpanel and the digit block
// Panel4, built from the engine's key list.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

namespace varnex {

// Makes the widget of a control by component name, bound to it.
using WidgetMaker = std::function<QWidget*(const std::string&)>;

// The letter keyboard: letters, symbols, the blank, j and backspace, with the
// "a-z" switch.
QWidget* BuildLetterKeyboard(const WidgetMaker& make, QWidget* parent);
// The digit block: 0..9, the decimal key and its "." switch.
QWidget* BuildDigitBlock(const WidgetMaker& make, QWidget* parent);

}  // namespace varnex
