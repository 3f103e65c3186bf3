// The "bits" region: bit operations on 64-bit two's-complement integers. Its
// commands are rows of the one command table; the window builds the region
// from their panel name.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/calculator.h"

namespace varnex {

constexpr const char* kBitsPanel = "Bits";
constexpr const char* kSeriesPanel = "Series";

// The integer a real cell holds, when it is one of 64 bits (-2^63 <= v < 2^63).
std::optional<int64_t> BitOperand(const Cell& c);

// E12, E24, E96 and >DMS, in the same region.
void AddSeriesKeys(Calculator& c);

class BitKeys {
 public:
  explicit BitKeys(Calculator& c);
  BitKeys(const BitKeys&) = delete;
  BitKeys& operator=(const BitKeys&) = delete;
};

}  // namespace varnex
