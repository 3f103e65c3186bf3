// The earlier FloatText (std::to_chars digits, rounded again half away from
// zero), kept for the tests only.
#pragma once

#include <string>

#include "core/numtext.h"

namespace varnex::reference {

std::string FloatText(Ext value, int format, int precision, int digits, const NumLocale& loc);

}  // namespace varnex::reference
