/*
 * Works out where the state, history and script files lie and moves older ones there. DefaultFiles
 * picks the folder and sets oldBase only when it settles on the per-user one. From that base
 * OldFilesToMove builds a list of moves, which MoveOldFiles carries out; RememberOldFilesKept
 * instead leaves a marker that makes OldFilesToMove return an empty list. Nothing is held between
 * calls: the functions share only DataFiles and what is on disk.
 */
#include "persist/data_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/atomic_file.h"
#include "core/file_read.h"

namespace varnex {

namespace {

// In the data folder: the offer to move older files was declined.
constexpr const char* kKeptMarker = ".old-files-kept";

// The dot must lie inside the file name: in "/opt/v1.2/calc" the last dot is at 7 but the name
// starts at 10, so the path comes back whole.
std::string WithoutExtension(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  // A leading dot names a hidden file; it is no extension.
  if (dot != std::string::npos && dot > nameStart) return path.substr(0, dot);
  return path;
}

DataFiles FilesWithBase(const std::string& base) {
  return {base + ".USAV", base + ".TSAV", base + ".VSAV", {}};
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as existing.
// Any lstat error counts as absent.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Each data file with its recovery file, where a session may have left one.
std::vector<std::pair<std::string, std::string>> AllPairs(const DataFiles& from,
                                                          const DataFiles& to) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (auto [a, b] : {std::pair{&from.state, &to.state}, std::pair{&from.history, &to.history},
                      std::pair{&from.script, &to.script}}) {
    pairs.emplace_back(*a, *b);
    pairs.emplace_back(*a + ".recover", *b + ".recover");
  }
  return pairs;
}

// A rename replaces an existing target without asking; OldFilesToMove lists a pair only after
// finding nothing at its target.
bool MoveOne(const std::string& from, const std::string& to, std::string& error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  if (errno != EXDEV) {
    error = std::strerror(errno);
    return false;
  }
  // Another file system: a whole copy first, then the original goes.
  const FileBytes f = ReadWholeFile(from, kFileBytesMax);
  if (f.status != FileBytes::Read) {
    error = f.why;
    return false;
  }
  // The original is removed only after the whole copy is written, so a failed write leaves it in
  // place.
  if (!WriteFileAtomic(to, f.bytes, error)) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/calc" the slash is at 0 and the substring would be empty, hence the separate case for
  // the root.
  return slash == 0 ? "/" : path.substr(0, slash);
}

DataFiles FilesIn(const std::string& dir) {
  // An empty dir must become "." first, because back() on an empty string is undefined.
  std::string base = dir.empty() ? std::string(".") : dir;
  if (base.back() != '/') base += '/';
  return FilesWithBase(base + "Varnex");
}

DataFiles UseFolder(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);  // a failure shows when a file is written
  return FilesIn(dir);
}

DataFiles FilesBeside(const std::string& exePath) {
  return FilesWithBase(WithoutExtension(exePath));
}

std::string UserDataFolder(const char* xdgDataHome, const char* home) {
  // Relative values are invalid by the base-directory convention and ignored.
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/varnex";
  return std::string(home && home[0] ? home : ".") + "/.local/share/varnex";
}

DataFiles DefaultFiles(const std::string& exePath, const char* xdgDataHome, const char* home) {
  // Without the test for an empty path, FolderOf would give "." and a marker in the current
  // directory would decide.
  if (!exePath.empty() && Exists(FolderOf(exePath) + "/" + kPortableMarker))
    return FilesBeside(exePath);
  DataFiles files = UseFolder(UserDataFolder(xdgDataHome, home));
  if (!exePath.empty()) files.oldBase = WithoutExtension(exePath);
  return files;
}

std::string OwnExecutablePath() {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::vector<std::pair<std::string, std::string>> OldFilesToMove(const DataFiles& files) {
  std::vector<std::pair<std::string, std::string>> moves;
  if (files.oldBase.empty() || Exists(FolderOf(files.state) + "/" + kKeptMarker)) return moves;
  for (const auto& [from, to] : AllPairs(FilesWithBase(files.oldBase), files)) {
    // One existing target drops the whole list, pairs already gathered included, so old files are
    // never mixed with a newer set.
    if (Exists(to)) return {};  // the data folder is in use already
    if (from != to && Exists(from)) moves.emplace_back(from, to);
  }
  return moves;
}

std::vector<std::string> MoveOldFiles(
    const std::vector<std::pair<std::string, std::string>>& moves) {
  std::vector<std::string> failures;
  for (const auto& [from, to] : moves) {
    std::string error;
    // A failure is noted and the loop goes on, so the other files still get their turn.
    if (!MoveOne(from, to, error)) failures.push_back("cannot move " + from + ": " + error);
  }
  return failures;
}

// OldFilesToMove tests only that the marker exists; the old base written into it plays no part in
// that test.
void RememberOldFilesKept(const DataFiles& files) {
  std::string error;
  WriteFileAtomic(FolderOf(files.state) + "/" + kKeptMarker, files.oldBase + "\n", error);
}

}  // namespace varnex
