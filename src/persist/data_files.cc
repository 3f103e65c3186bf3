/*
 * Builds the paths of the three data files by string handling; the disk is touched only to test
 * write access, create a folder or read the link to the running program. DefaultFiles makes the
 * choice: it tests the folder that FolderOf cuts from the program's path, then takes the names
 * from FilesBeside or, failing that, from UserDataFolder through UseFolder.
 */
#include "persist/data_files.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace varnex {

namespace {

// A dot counts only inside the last path component: "/opt/v1.2/varnex" stays whole, while
// "/opt/varnex.bin" becomes "/opt/varnex".
std::string WithoutExtension(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  // A leading dot names a hidden file; it is no extension.
  if (dot != std::string::npos && dot > nameStart) return path.substr(0, dot);
  return path;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

DataFiles FilesIn(const std::string& dir) {
  std::string base = dir.empty() ? std::string(".") : dir;
  if (base.back() != '/') base += '/';
  base += "Varnex";
  return {base + ".USAV", base + ".TSAV", base + ".VSAV"};
}

DataFiles UseFolder(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);  // a failure shows when a file is written
  return FilesIn(dir);
}

DataFiles FilesBeside(const std::string& exePath) {
  const std::string base = WithoutExtension(exePath);
  return {base + ".USAV", base + ".TSAV", base + ".VSAV"};
}

std::string UserDataFolder(const char* xdgDataHome, const char* home) {
  // Relative values are invalid by the base-directory convention and ignored.
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/varnex";
  return std::string(home && home[0] ? home : ".") + "/.local/share/varnex";
}

DataFiles DefaultFiles(const std::string& exePath, const char* xdgDataHome, const char* home) {
  // The empty path that OwnExecutablePath returns on failure must be caught first, because
  // FolderOf would turn it into "." and the current folder would be tested.
  if (!exePath.empty() && ::access(FolderOf(exePath).c_str(), W_OK) == 0)
    return FilesBeside(exePath);
  return UseFolder(UserDataFolder(xdgDataHome, home));
}

std::string OwnExecutablePath() {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

}  // namespace varnex
