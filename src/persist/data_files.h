// Where the calculator keeps its data files. One rule for all three: beside
// the program, named after it, when that folder is writable; otherwise the
// per-user data folder; or a folder the user names.
#pragma once

#include <string>

namespace varnex {

struct DataFiles {
  std::string state;    // the state file, read at start and written at close
  std::string history;  // the register entry window's histories
  std::string script;   // the script written at close
};

// The folder part of a path ("." for a bare name, "/" at the root).
std::string FolderOf(const std::string& path);
// The three files in folder dir, named Varnex.USAV, Varnex.TSAV, Varnex.VSAV.
DataFiles FilesIn(const std::string& dir);
// FilesIn(dir) for a folder the user named, which is created when missing.
DataFiles UseFolder(const std::string& dir);
// The three files beside the program: its path with the extension replaced.
DataFiles FilesBeside(const std::string& exePath);
// The per-user data folder: $XDG_DATA_HOME/varnex, else $HOME/.local/share/varnex
// (the arguments are those variables' values, null when unset).
std::string UserDataFolder(const char* xdgDataHome, const char* home);
// The rule: beside the program when its folder is writable, else the per-user
// data folder (created when missing).
DataFiles DefaultFiles(const std::string& exePath, const char* xdgDataHome, const char* home);
// The running program's own path ("" when the system does not say).
std::string OwnExecutablePath();

}  // namespace varnex
