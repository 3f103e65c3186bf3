// What keeps a session's work safe beyond the files written at close: one
// owner per data folder, and recovery files written while the session runs.
#pragma once

#include <string>
#include <vector>

#include "persist/data_files.h"

namespace varnex {

// An advisory lock (flock) on a lock file beside the state file, held while
// the object lives. A second instance on the same folder does not get it.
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

 private:
  std::string path_, folder_;
  int fd_ = -1;
  bool held_ = false;
};

// The recovery file of a data file: "Varnex.USAV" -> "Varnex.USAV.recover".
std::string RecoveryPath(const std::string& path);
// The recovery files of the state and the script that exist.
std::vector<std::string> RecoveryFilesFound(const DataFiles& files);
// True when a recovery state exists and is not older than the saved state.
bool RecoveryIsNewer(const DataFiles& files);
// Renames the recovery files aside (".recover" -> ".recover.discarded"),
// keeping them for a user who changes their mind.
void SetRecoveryAside(const DataFiles& files);
void RemoveRecovery(const DataFiles& files);
// Temporary files that killed saves left beside the three files (NAME.XXXXXX,
// as the atomic writer makes them): only the lock holder may remove them.
void RemoveStaleTemporaries(const DataFiles& files);

}  // namespace varnex
