#include "engine/controls.h"

#include <stdexcept>

namespace varnex {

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
