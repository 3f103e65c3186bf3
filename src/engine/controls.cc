#include "engine/controls.h"

#include <stdexcept>

namespace varnex {

Control RadioControl(const char* name, const char* caption, const char* group, const char* hint,
                     std::function<bool()> checked, std::function<void()> check) {
  Control c;
  c.name = name;
  c.hint = hint;
  c.kind = ControlKind::RadioButton;
  c.region = rModes;
  c.group = group;
  c.text = [caption] { return std::string(caption); };
  c.checked = std::move(checked);
  c.setChecked = [check = std::move(check)](bool on) {
    if (on) check();
  };
  return c;
}

Control& ControlRegistry::Add(Control c) {
  if (index_.count(c.name)) throw std::logic_error("control registered twice: " + c.name);
  index_[c.name] = controls_.size();
  controls_.push_back(std::move(c));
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
