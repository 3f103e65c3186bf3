// The collector's text on paged devices: a PDF or a printer.
#pragma once

#include <QPagedPaintDevice>
#include <string>
#include <vector>

namespace varnex {

// Draws the lines in a fixed-pitch face, as many to a page as fit, each page
// under a small header: title on the left, "page N of M" on the right. The
// face shrinks (down to 6 pt) until the longest line fits the page's width.
// False when the device could not be painted on.
bool DrawTextPages(QPagedPaintDevice& device, const std::vector<std::string>& lines,
                   const std::string& title);

}  // namespace varnex
