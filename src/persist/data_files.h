// Where the calculator keeps its data files. One rule for all of them: the
// per-user data folder ($XDG_DATA_HOME/varnex), where a rebuild cannot reach
// them; beside the program, named after it, for a portable copy that says so
// with a file varnex.portable there; or a folder the user names.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace varnex {

struct DataFiles {
  std::string state;    // the state file, read at start and written at close
  std::string history;  // the register entry window's histories
  std::string script;   // the script written at close
  // The program's path less its extension, where an earlier version kept
  // its files beside it ("/opt/calc/varnex" for /opt/calc/varnex.USAV ...):
  // they are offered for moving into this folder. Empty: nothing to offer.
  std::string oldBase;
};

// The marker file beside the program of a portable copy.
constexpr const char* kPortableMarker = "varnex.portable";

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
// The rule: beside the program when varnex.portable stands there, else the
// per-user data folder (created when missing), with the program's folder as
// the place of older files to offer for moving.
DataFiles DefaultFiles(const std::string& exePath, const char* xdgDataHome, const char* home);
// The running program's own path ("" when the system does not say).
std::string OwnExecutablePath();

// Files an earlier version left beside the program, each with where it goes
// in the data folder: only when the data folder holds none of its own and
// the offer was not declined there before; else none.
std::vector<std::pair<std::string, std::string>> OldFilesToMove(const DataFiles& files);
// Moves them (renamed, or copied and removed across file systems); returns
// one message per file that could not be moved (it stays where it was).
std::vector<std::string> MoveOldFiles(
    const std::vector<std::pair<std::string, std::string>>& moves);
// The offer was declined: it is not made again for this data folder.
void RememberOldFilesKept(const DataFiles& files);

}  // namespace varnex
