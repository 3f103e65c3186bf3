#include "timeline/journal.h"

namespace varnex {

namespace {

std::size_t HeapBytes(const std::string& s) {
  // Short texts live inside the string itself.
  return s.capacity() > 15 ? s.capacity() + 1 : 0;
}

}  // namespace

std::size_t Step::Bytes() const {
  return sizeof(Step) - sizeof(ChangeLog) + log.Bytes() + HeapBytes(text);
}

}  // namespace varnex
