#include "engine/commands.h"

namespace varnex {

const Command* CommandTable::ByComponent(const std::string& component) const {
  for (const Command& c : rows_)
    if (component == c.component) return &c;
  return nullptr;
}

const Command* CommandTable::Find(const std::string& name, bool hyper) const {
  for (int group = 1; group <= 6; ++group)
    for (const Command& c : rows_)
      if (c.group == group && name == CaptionOf(c, hyper)) return &c;
  return nullptr;
}

}  // namespace varnex
