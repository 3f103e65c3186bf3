// One step of the timeline: what was done, the TOS it left, and the log of
// what its changes overwrote, which undo applies newest first and redo
// oldest first.
#pragma once

#include <cstddef>
#include <string>

#include "engine/changelog.h"

namespace varnex {

struct Step {
  std::string label;  // what was done
  std::string tos;    // TOS after it, as the stack view showed it
  ChangeLog log;
  // Bytes this step holds, its own record included.
  std::size_t Bytes() const;
};

}  // namespace varnex
