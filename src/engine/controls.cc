/*
 * Builds window controls and keeps them in a registry under unique names. A builder fills in
 * little more than name, kind and region; the caller sets the callbacks the kind needs and then
 * hands the control to Add. Add checks it with MissingMember, notes a gap as a fault and moves the
 * control into the deque. The index maps a name to a position there, and both Find overloads go
 * through it, answering nullptr for an unknown name.
 */
#include "engine/controls.h"

#include <stdexcept>

namespace varnex {

namespace {
Control Built(ControlKind kind, std::string name, uint32_t region) {
  Control c;
  c.name = std::move(name);
  c.kind = kind;
  c.region = region;
  return c;
}
}  // namespace

Control ButtonControl(std::string name, uint32_t region) {
  return Built(ControlKind::Button, std::move(name), region);
}
Control CheckBoxControl(std::string name, uint32_t region) {
  return Built(ControlKind::CheckBox, std::move(name), region);
}
Control RadioButtonControl(std::string name, uint32_t region) {
  return Built(ControlKind::RadioButton, std::move(name), region);
}
Control LabelControl(std::string name, uint32_t region) {
  return Built(ControlKind::Label, std::move(name), region);
}
Control ListBoxControl(std::string name, uint32_t region) {
  return Built(ControlKind::ListBox, std::move(name), region);
}
Control EditControl(std::string name, uint32_t region) {
  return Built(ControlKind::Edit, std::move(name), region);
}
Control ComboBoxControl(std::string name, uint32_t region) {
  return Built(ControlKind::ComboBox, std::move(name), region);
}
Control MemoControl(std::string name, uint32_t region) {
  return Built(ControlKind::Memo, std::move(name), region);
}
Control PanelControl(std::string name, uint32_t region) {
  return Built(ControlKind::Panel, std::move(name), region);
}
Control UpDownControl(std::string name, uint32_t region) {
  return Built(ControlKind::UpDown, std::move(name), region);
}
Control TrackBarControl(std::string name, uint32_t region) {
  return Built(ControlKind::TrackBar, std::move(name), region);
}
Control WindowControl(std::string name, uint32_t region) {
  return Built(ControlKind::Window, std::move(name), region);
}

Control RadioControl(const char* name, const char* caption, const char* group, const char* hint,
                     std::function<bool()> checked, std::function<void()> check) {
  Control c = RadioButtonControl(name, rModes);
  c.hint = hint;
  c.group = group;
  // Captures the pointer, not the text, so the caption must outlive the control, as a string
  // literal does.
  c.text = [caption] { return std::string(caption); };
  c.checked = std::move(checked);
  c.setChecked = [check = std::move(check)](bool on) {
    if (on) check();
  };
  return c;
}

const char* MissingMember(const Control& c) {
  const bool caption = static_cast<bool>(c.text);
  // There is no default case, so a compiler can warn about a kind added later; until it has a case
  // here, it would pass as complete.
  switch (c.kind) {
    case ControlKind::Button:
      if (!caption) return "text";
      if (!c.click) return "click";
      break;
    case ControlKind::RadioButton:
      if (c.group.empty()) return "group";
      // A radio button needs its group and, beyond that, all that a check box needs.
      [[fallthrough]];
    case ControlKind::CheckBox:
      if (!caption) return "text";
      if (!c.checked) return "checked";
      if (!c.setChecked) return "setChecked";
      break;
    case ControlKind::Label:
    case ControlKind::Edit:
    case ControlKind::ComboBox:
    case ControlKind::TrackBar:
      if (!caption) return "text";
      break;
    case ControlKind::UpDown:
      if (!caption) return "text";
      if (!c.step) return "step";
      break;
    case ControlKind::ListBox:
    case ControlKind::Memo:
      if (!c.lines) return "lines";
      break;
    case ControlKind::Window:
      if (!c.visible) return "visible";
      break;
    case ControlKind::Panel:
      break;
  }
  return nullptr;
}

Control& ControlRegistry::Add(Control c) {
  if (index_.count(c.name)) throw std::logic_error("control registered twice: " + c.name);
  if (const char* missing = MissingMember(c)) faults_.push_back(c.name + " lacks " + missing);
  // Must come before the push: the size is then the position the control will get, 2 for the third
  // one, and c.name has not yet been moved away.
  index_[c.name] = controls_.size();
  controls_.push_back(std::move(c));
  // The reference stays valid because a deque does not move its elements when it grows at the end.
  // Changing the name through it would leave the index with the old one.
  return controls_.back();
}

const Control* ControlRegistry::Find(const std::string& name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &controls_[it->second];
}

Control* ControlRegistry::Find(const std::string& name) {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &controls_[it->second];
}

}  // namespace varnex
