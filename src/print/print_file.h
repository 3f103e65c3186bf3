// The print file: the collector's lines as a plain text file, replaced whole.
#pragma once

#include <string>
#include <vector>

namespace varnex {

// Writes every line ended by CR LF into a temporary file beside path, flushes it
// and renames it over path, so an existing file is either replaced whole or
// left as it was. On failure error says why and nothing at path has changed.
bool WriteLinesAtomic(const std::string& path, const std::vector<std::string>& lines,
                      std::string& error);

// The name with the extension of its last component replaced by (or given) ext.
std::string ChangeFileExt(const std::string& name, const std::string& ext);

}  // namespace varnex
