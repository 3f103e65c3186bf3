// What keeps a session's work safe beyond the files written at close: one
// owner per data folder, recovery files written while the session runs, and
// saves that never go over work this instance did not read.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_read.h"
#include "persist/data_files.h"

namespace varnex {

// An advisory lock (flock) on a lock file beside the state file, held while
// the object lives. A second instance on the same folder does not get it;
// nor does anyone when the lock file cannot be opened for writing (another
// user's file, a folder in its place).
class FolderLock {
 public:
  explicit FolderLock(const DataFiles& files);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool Held() const { return held_; }
  // Tries once more, without waiting; true once the lock is held.
  bool TryAgain();
  // The folder, for messages.
  const std::string& Folder() const { return folder_; }
  // Why the lock cannot be taken at all ("PATH: reason"); empty when it
  // is held or only another instance holds it.
  const std::string& Trouble() const { return trouble_; }

 private:
  void Open();
  std::string path_, folder_, trouble_;
  int fd_ = -1;
  bool held_ = false;
};

// The bytes of the three data files as found at one moment.
struct SavedFiles {
  FileBytes state, script, history;
};
// Reads them, each within its limit.
SavedFiles ReadSavedFiles(const DataFiles& files);

// What this instance knows of one data file: what it held when this
// instance read it or last wrote it. A save goes over the file only while it
// still holds that.
class FileSeen {
 public:
  // What a read found: the bytes, no file, or a file that could not be read
  // (which this instance then never saves over).
  void Saw(const FileBytes& f);
  void Wrote(std::string_view bytes);
  // True when the file at path is still what was seen, or is gone; always
  // true before anything was seen (a calculator never started on files).
  bool Unchanged(const std::string& path, std::size_t maxBytes) const;

 private:
  enum State { Untracked, Absent, Held, Unread } state_ = Untracked;
  std::size_t size_ = 0, hash_ = 0;
};

// A free name beside path for a save that must not go over it:
// "PATH.conflict-YYYYMMDD-HHMMSS" in local time, "-2", "-3" ... added while
// that name is taken.
std::string ConflictPath(const std::string& path);

// The save of one data file at close. write(target, error) writes the
// file's bytes to target. When the file at path is no longer what seen
// holds, the bytes go beside it (ConflictPath) and conflictTo names that
// file. A device, pipe, folder or loop of links at path is refused by the
// write itself, never taken for a changed file. False with error set when
// nothing could be written.
bool SaveGuarded(const std::string& path, std::string_view bytes, std::size_t maxBytes,
                 FileSeen& seen,
                 const std::function<bool(const std::string& target, std::string& error)>& write,
                 std::string& conflictTo, std::string& error);

// ---- recovery files ----

// The recovery file of a data file: "Varnex.USAV" -> "Varnex.USAV.recover".
std::string RecoveryPath(const std::string& path);
// The line every recovery file ends with; one cut short lacks it.
constexpr std::string_view kEndLine = "----end";
// True when the last line of bytes is kEndLine.
bool EndsWithEndLine(std::string_view bytes);
// The recovery files of the state, the script and the histories that exist.
std::vector<std::string> RecoveryFilesFound(const DataFiles& files);

// The recovery files a start finds, each read and checked.
struct FoundRecovery {
  enum Kind { State, Script, History };
  struct File {
    Kind kind;
    std::string path;
    std::string text;  // what restores it (the end line of a script taken off)
    bool differs;      // holds what the saved file does not
  };
  std::vector<File> good;
  // Incomplete or unreadable ones, set aside already, with the message for each.
  std::vector<std::string> damaged;
  bool HoldsUnsavedWork() const;
};
// Reads the recovery files and compares each with the saved file it stands
// for (saved: as read just before). Damaged ones are renamed aside
// (".recover.damaged") and never offered.
FoundRecovery LookAtRecovery(const DataFiles& files, const SavedFiles& saved);
// The text a recovery file holds for a data file's text.
std::string RecoveryText(FoundRecovery::Kind kind, std::string_view text);

// Renames the recovery files that exist aside (".recover" ->
// ".recover.discarded"), keeping them for a user who changes their mind.
void SetRecoveryAside(const DataFiles& files);
void RemoveRecovery(const DataFiles& files);
// Temporary files that killed saves left beside the data files (".NAME.tmp-XXXXXX"
// for NAME one of the data files or a file named after one): only the lock
// holder may remove them. Nothing else is touched.
void RemoveStaleTemporaries(const DataFiles& files);

}  // namespace varnex
