// The on-screen keyboard: letter, symbol and digit keys that build the entry
// line, and which controls pass typed keys on to the entry line.
#pragma once

#include <string>
#include <vector>

#include "engine/controls.h"

namespace varnex {

class Calculator;

// Keys append only while the entry line is shorter than this.
constexpr std::size_t kKeyboardLimit = 250;

struct KeyboardKey {
  std::string component;  // "Abutton", "Tebutton", "N0button", "DOTbutton", ...
  std::string caption;    // what the key shows and appends (DOTbutton: set by DOTcheckbox)
  bool digitBlock;        // in the digit block rather than the letter keyboard
};

// The 53 keys: 42 of the letter keyboard, then the digit block.
const std::vector<KeyboardKey>& KeyboardKeys();

// Registers the keys, the backspace key BKbutton and the Ctrl+C / Ctrl+V helpers.
void AddKeyboardControls(Calculator& c);

// Whether a main-window control hands typed keys to the entry line: every
// button, the stack view, the angle radio buttons, a few check boxes, the help
// text and the state-file view.
bool ForwardsKeys(const Control& c);

}  // namespace varnex
