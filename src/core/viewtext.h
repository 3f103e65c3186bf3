// The display formats of the stack and register views: G as the number text
// rules give it, and the engineer's ENG (with SI prefixes), SCI, FIX and the
// integer bases. Only the two views use them; files, print lines, messages
// and the entry line keep G and the print formats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/cell.h"
#include "core/numlocale.h"
#include "core/numtext.h"

namespace varnex {

enum class ViewFormat : uint8_t { G, ENG, SCI, FIX, HEX, OCT, BIN };
constexpr int kViewFormatCount = 7;
// The items of the format box, in ViewFormat order.
extern const char* const kViewFormatNames[kViewFormatCount];

// The format of that name ("ENG", any case), if there is one.
std::optional<ViewFormat> ViewFormatNamed(std::string_view name);

// Digits: significant digits for ENG and SCI (one count for both, 1..17),
// decimals for FIX (0..17).
constexpr int kViewDigitsMax = 17;

struct ViewSettings {
  ViewFormat format = ViewFormat::G;
  int significant = 6;  // ENG and SCI, 1..17
  int decimals = 4;     // FIX, 0..17
  // The count the digits edit shows and sets for the chosen format.
  int Digits() const { return format == ViewFormat::FIX ? decimals : significant; }
};

// One number in a view format. G is FloatText with the views' settings g.
// ENG: 103.4µ, 4.7k, -2.5n (E and a multiple of 3 beyond f..T); SCI:
// -2.500E-9; FIX: as format f; HEX, OCT, BIN: an integer of 64 bits (signed)
// as 0x1F, 0o17, 0b101 with a minus sign in front, any other value as in G.
std::string ViewNumberText(Ext v, const ViewSettings& view, const NumFormatSettings& g,
                           const NumLocale& loc);

// A view line of a cell: both parts in the format (an angle always in G),
// right-aligned in width columns with the register number in front when
// index >= 0, and the kind's tag behind. In G it is the number text rules'
// line. A FIX number too long for the line shows as in G; an integer in a base
// is never cut: its line grows beyond the width instead.
std::string ViewLine(const Cell& c, const ViewSettings& view, const NumFormatSettings& g,
                     const NumLocale& loc, int width, int index);

}  // namespace varnex
