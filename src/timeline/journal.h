// One step of the timeline: what was done, the TOS it left, and the log of
// what its changes overwrote, which undo applies newest first and redo
// oldest first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/changelog.h"

namespace varnex {

struct Step {
  // What was done, then the TOS after it as the stack view showed it, in one text.
  Step(std::string_view label, std::string_view tos)
      : labelSize(static_cast<uint32_t>(label.size())) {
    text.reserve(label.size() + tos.size());
    text.append(label).append(tos);
  }
  std::string_view Label() const { return std::string_view(text).substr(0, labelSize); }
  std::string_view Tos() const { return std::string_view(text).substr(labelSize); }
  std::string text;
  uint32_t labelSize;
  ChangeLog log;
  // Bytes this step holds, its own record included.
  std::size_t Bytes() const;
};

}  // namespace varnex
