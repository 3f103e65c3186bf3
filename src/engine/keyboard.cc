// The on-screen keyboard and the keys that reach the entry line from elsewhere.
#include "engine/keyboard.h"

#include <algorithm>
#include <string_view>

#include "engine/calculator.h"

namespace varnex {

// The list is built on the first call and never changed after, so references to its elements stay
// valid; the click handlers of AddKeyboardControls rely on that.
const std::vector<KeyboardKey>& KeyboardKeys() {
  static const std::vector<KeyboardKey> keys = [] {
    std::vector<KeyboardKey> k;
    for (char ch = 'A'; ch <= 'Z'; ++ch)
      k.push_back(
          {ch == 'T' ? "Tebutton" : std::string(1, ch) + "button", std::string(1, ch), false});
    const KeyboardKey symbols[] = {{"KAbutton", "(", false},         {"KZbutton", ")", false},
                                   {"SEMIbutton", ";", false},       {"POWbutton", "^", false},
                                   {"DegButton", "\xC2\xB0", false}, {"TICbutton", "'", false},
                                   {"SECbutton", "\"", false},       {"PPbutton", "+", false},
                                   {"MIbutton", "-", false},         {"MMbutton", "*", false},
                                   {"DDbutton", "/", false},         {"RSLASHbutton", "\\", false},
                                   {"DOLLARbutton", "$", false},     {"PNbutton", "#", false},
                                   {"SPACEbutton", "space", false},  {"jsmallbutton", "j", false}};
    k.insert(k.end(), std::begin(symbols), std::end(symbols));
    const char* digits[] = {"N0button", "N1button", "N2button", "N3button", "N4button",
                            "N5button", "N6button", "N7button", "N8button", "NINbutton"};
    for (int d = 0; d <= 9; ++d) k.push_back({digits[d], std::string(1, char('0' + d)), true});
    k.push_back({"DOTbutton", ",", true});
    return k;
  }();
  return keys;
}

// The kind test lets a button of Form1 through whatever its name; other controls must match a
// listed name exactly, upper and lower case included.
bool ForwardsKeys(const Control& c) {
  if (c.form != "Form1") return false;
  if (c.kind == ControlKind::Button) return true;
  static constexpr std::string_view kOthers[] = {
      "StackView", "DEGradiobutton", "PIradiobutton", "HyperRadiobutton",  "STOREDROPCheckBox",
      "JCheckbox", "HELPscreen",     "Probe",         "DONTbackupCheckBox"};
  return std::find(std::begin(kOthers), std::end(kOthers), c.name) != std::end(kOthers);
}

void AddKeyboardControls(Calculator& c) {
  for (const KeyboardKey& k : KeyboardKeys()) {
    Control b = ButtonControl(k.component, rCaptions);
    // The caption is read from the calculator at each call, so the key shows the decimal mark in
    // force then, not the "," stored in the table.
    if (k.component == "DOTbutton") {
      b.text = [&c] { return c.DOTbuttonCaption; };
      b.hint = "decimal mark; the \".\" box chooses comma or point";
    } else {
      b.text = [&k] { return k.caption; };
      b.hint = k.component == "SPACEbutton" ? "append a blank to the entry line"
                                            : "append " + k.caption + " to the entry line";
    }
    // The handler keeps a reference to the key, not a copy, and passes it to KeyButton, which
    // tells the special keys apart by component name.
    b.click = [&c, &k] { c.KeyButton(k); };
    c.controls.Add(std::move(b));
  }
  Control bk = ButtonControl("BKbutton", rCaptions);
  bk.text = [] { return std::string("\xE2\x87\x90"); };
  bk.hint = "remove the last character of the entry line";
  bk.click = [&c] { c.BKbuttonOnClick(); };
  c.controls.Add(std::move(bk));
}

void Calculator::KeyButton(const KeyboardKey& key) {
  // The limit counts characters, not bytes: at 249 one more key is taken, at 250 the press is
  // dropped and the focus stays where it was.
  if (Utf8Length(EntryText) >= kKeyboardLimit) return;
  // The space key's caption is the word "space", so a real blank is put in its place here.
  std::string ch = key.component == "SPACEbutton" ? std::string(" ")
                   : key.component == "DOTbutton" ? DOTbuttonCaption
                                                  : key.caption;
  // With the box set, letters go in as lower case. The size test keeps the two-byte "°" out of
  // this.
  if (VERSALIAcheckbox && ch.size() == 1 && ch[0] >= 'A' && ch[0] <= 'Z') ch[0] += 'a' - 'A';
  SetEntryText(EntryText + ch);
  host.Focus("ENTRYComboBox");
}

void Calculator::BKbuttonOnClick() {
  if (!EntryText.empty()) {
    // A whole character goes, not the last byte of a "°".
    std::size_t end = EntryText.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(EntryText[end]) & 0xC0) == 0x80) --end;
    // For "5°", bytes 35 C2 B0, end starts at 2, steps back over the continuation byte B0 to C2 at
    // 1, and "5" is left.
    SetEntryText(EntryText.substr(0, end));
  }
  host.Focus("ENTRYComboBox");
}

// The order decides who gets a key: the escape hook, then the keypad operators, then the control's
// own handler, then the entry line. An Escape the hook declines goes on down the chain; false
// means nobody took the key.
bool Calculator::KeyOn(Control& c, char key, bool keypad) {
  if (key == '\x1b' && hooks.escapeKey && hooks.escapeKey()) return true;
  // This comes before c.key, so a keypad "+" typed in the entry line runs the operator instead of
  // being added as text. Keypad digits fall through to the steps below.
  if (keypad && std::string_view("\r+-*/").find(key) != std::string_view::npos &&
      (c.name == "ENTRYComboBox" || ForwardsKeys(c))) {
    KeypadKey(key);
    return true;
  }
  if (c.key) return c.key(key);
  if (ForwardsKeys(c)) return KeyToEntry(key);
  return false;
}

void Calculator::KeypadKey(char key) {
  if (key == '\r') {
    EntryConfirm(false);
    return;
  }
  // These buttons carry out the operation, whereas PPbutton, MIbutton, MMbutton and DDbutton only
  // append the sign to the line.
  static constexpr std::pair<char, const char*> kOperators[] = {
      {'+', "PLUSbutton"}, {'-', "MINUSbutton"}, {'*', "MALbutton"}, {'/', "SLASHbutton"}};
  for (const auto& [ch, component] : kOperators) {
    if (ch != key) continue;
    // A number still in the entry line is entered first; one that does not
    // evaluate stays there with "Entry?", and the operator waits.
    if (!TrimBlanks(EntryText).empty() && !EntryConfirm(false)) return;
    if (Control* button = controls.Find(component)) button->click();
    return;
  }
}

std::string Calculator::StackViewCopyText() const {
  // A selection outside the stack, such as -1, falls back to slot 0, so the index is valid for
  // both arrays.
  const int line = StackViewSelected >= 0 && StackViewSelected < kStackSize ? StackViewSelected : 0;
  const Cell& cell = stackViewAlt_ ? stack.IStack[line] : stack.DataStack[line];
  return CellEntryText(cell, numFormat.NumFormat, locale);
}

void Calculator::EntryPaste(const std::string& text) {
  std::string clean = text;
  // Line breaks and tabs of a pasted block become blanks: the entry line is one line.
  for (char& ch : clean)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
  // The paste goes behind what is already there, and the joined text is cut to kEntryMaxChars, so
  // the end of a long paste is what gets lost.
  SetEntryText(Utf8Left(EntryText + clean, kEntryMaxChars));
  host.Focus("ENTRYComboBox");
}

}  // namespace varnex
