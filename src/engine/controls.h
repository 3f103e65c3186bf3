// Every control the window shows, reachable by its component name. Both shells
// bind to this registry, so neither hard-codes engine fields.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace varnex {

enum class ControlKind {
  Button,
  CheckBox,
  RadioButton,
  Label,
  ListBox,
  Edit,
  ComboBox,
  Memo,
  Panel,     // a container whose colour marks a state
  UpDown,    // the two arrows beside an edit; text is its position
  TrackBar,  // a slider with a few positions; text is its position
  Window,    // a satellite window: visible says whether it shows
};

// Parts of the window that a mutation can leave stale; the shell redraws these.
enum Region : uint32_t {
  rStack = 1u << 0,
  rLabels = 1u << 1,
  rRegs = 1u << 2,
  rEntry = 1u << 3,
  rCaptions = 1u << 4,  // button captions and visibility
  rModes = 1u << 5,     // check boxes and radio buttons
  rTables = 1u << 6,
  rScript = 1u << 7,
  rPrint = 1u << 8,
  rRegEntry = 1u << 9,  // the register entry window
  rAll = 0xFFFFFFFFu,
};

struct Control {
  std::string name;
  ControlKind kind = ControlKind::Label;
  uint32_t region = rLabels;
  std::string group;           // radio group of a radio button
  std::string form = "Form1";  // the window that holds it: Form1 (main), Form3, Form4
  std::string hint;            // tooltip

  // What the control shows.
  std::function<std::string()> text;  // caption, label, edit or combo text
  std::function<bool()> checked;      // check box, radio button
  std::function<bool()> red;          // shown in the warning colour
  // The alternative colour: the gradient caption colour on a list, sky blue
  // (changed, not stored) on a panel, else light grey there.
  std::function<bool()> alt;
  std::function<bool()> visible;
  std::function<bool()> enabled;  // unset: always
  // The colour by the word the window uses ("hot light", "sky blue", ...);
  // unset: "red" when red, "gradient" when alt, else "normal".
  std::function<std::string()> colour;
  std::function<std::vector<std::string>()> lines;  // list box, memo, combo items
  // Lines first..last only, cut to those that exist; where a list composes its
  // lines, only these are composed. Empty: read them from lines.
  std::function<std::vector<std::string>(int first, int last)> lineRange;
  std::function<int()> selected;  // -1 = none
  // A second column beside line N, for the eye only (the register view's
  // names); the lines stay as they are. Unset: none.
  std::function<std::string(int line)> note;

  // What the user does to it.
  std::function<void()> click;
  std::function<void(bool)> setChecked;
  std::function<void(int)> select;               // select line N (-1 clears), as a click on it
  std::function<void(int)> dblclick;             // double-click line N
  std::function<void(const std::string&)> edit;  // type the text and finish editing
  std::function<void(const std::string&)> type;  // type the text without finishing
  std::function<void(int)> step;                 // up-down: the up (+1) or down (-1) arrow
  // A key typed while the control has the focus ('\r' Enter, '\b' Backspace,
  // '\x1b' Escape, '\t' Tab, else the character); true when it was consumed.
  // Unset: Calculator::KeyOn decides (most main-window controls forward keys).
  std::function<bool(char)> key;
};

// One builder per kind: the name, the kind and the region to redraw; the
// members that the kind needs are then set and checked when it is added.
Control ButtonControl(std::string name, uint32_t region);
Control CheckBoxControl(std::string name, uint32_t region);
Control RadioButtonControl(std::string name, uint32_t region);
Control LabelControl(std::string name, uint32_t region);
Control ListBoxControl(std::string name, uint32_t region);
Control EditControl(std::string name, uint32_t region);
Control ComboBoxControl(std::string name, uint32_t region);
Control MemoControl(std::string name, uint32_t region);
Control PanelControl(std::string name, uint32_t region);
Control UpDownControl(std::string name, uint32_t region);
Control TrackBarControl(std::string name, uint32_t region);
Control WindowControl(std::string name, uint32_t region);

// A radio button of the modes region. Checking it runs check, which checks it
// and clears the rest of its group; clearing one by hand does nothing.
Control RadioControl(const char* name, const char* caption, const char* group, const char* hint,
                     std::function<bool()> checked, std::function<void()> check);

class ControlRegistry {
 public:
  // A control that lacks a member its kind needs (a button without a click,
  // a check box that cannot be set) is kept, so that a release build runs on,
  // and the fault is listed in Faults(), which the tests require to be empty.
  Control& Add(Control c);
  const std::vector<std::string>& Faults() const { return faults_; }
  const Control* Find(const std::string& name) const;
  Control* Find(const std::string& name);
  const std::deque<Control>& All() const { return controls_; }

 private:
  std::deque<Control> controls_;  // stable addresses
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<std::string> faults_;
};

// The first member that a control of its kind needs and lacks, or nullptr.
const char* MissingMember(const Control& c);

}  // namespace varnex
