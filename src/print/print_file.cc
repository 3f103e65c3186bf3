/*
 * Writes lines as CR LF text in one atomic replacement, and swaps file name extensions.
 */
#include "print/print_file.h"

#include "core/atomic_file.h"

namespace varnex {

bool WriteLinesAtomic(const std::string& path, const std::vector<std::string>& lines,
                      std::string& error) {
  std::string text;
  for (const std::string& l : lines) {
    text += l;
    text += "\r\n";
  }
  return WriteFileAtomic(path, text, error);
}

std::string ChangeFileExt(const std::string& name, const std::string& ext) {
  const std::size_t slash = name.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = name.rfind('.');
  // A dot before the last slash belongs to a folder: with ".txt", "a.b/c" becomes "a.b/c.txt",
  // while "c.prn" becomes "c.txt".
  if (dot != std::string::npos && dot >= start) return name.substr(0, dot) + ext;
  return name + ext;
}

}  // namespace varnex
