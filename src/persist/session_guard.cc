/*
 * Guards a data folder with a file lock and looks after the recovery and temporary files in it.
 * FolderLock opens its lock file once and tries for the lock at once; later calls of TryAgain use
 * the same descriptor. The other functions derive their file names from the same DataFiles:
 * RecoveryFilesFound and RecoveryIsNewer tell what is there, and SetRecoveryAside or
 * RemoveRecovery clears it away. RemoveStaleTemporaries needs the lock to be held, since another
 * instance's save may still be using its temporary file.
 */
#include "persist/session_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace varnex {

namespace {

namespace fs = std::filesystem;

// The lock file: the state file's name with ".lock".
std::string LockPath(const DataFiles& files) { return files.state + ".lock"; }

bool ModifiedTime(const std::string& path, timespec& t) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  t = st.st_mtim;
  return true;
}

// NAME followed by "." and six characters of the temporary-name alphabet.
bool IsTemporaryOf(const std::string& entry, const std::string& name) {
  // The 7 is the dot plus six characters: for "Varnex.USAV" (11) an entry must have 18.
  // "Varnex.USAV.recover" has 19, so a recovery file is not taken for a temporary one.
  if (entry.size() != name.size() + 7 || entry.compare(0, name.size(), name) != 0 ||
      entry[name.size()] != '.')
    return false;
  for (std::size_t i = name.size() + 1; i < entry.size(); ++i) {
    const char c = entry[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

}  // namespace

FolderLock::FolderLock(const DataFiles& files)
    : path_(LockPath(files)), folder_(FolderOf(files.state)) {
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  TryAgain();
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

bool FolderLock::TryAgain() {
  if (held_) return true;
  // A folder where no lock file can be made cannot be shared either: the
  // saves there fail on their own and say so.
  if (fd_ < 0) {
    held_ = true;
    return true;
  }
  int r;
  do {
    // LOCK_NB makes the call fail at once when another instance holds the lock; only an
    // interruption by a signal is retried.
    r = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  held_ = r == 0;
  return held_;
}

std::string RecoveryPath(const std::string& path) { return path + ".recover"; }

std::vector<std::string> RecoveryFilesFound(const DataFiles& files) {
  std::vector<std::string> found;
  for (const std::string* p : {&files.state, &files.script}) {
    struct stat st;
    if (::stat(RecoveryPath(*p).c_str(), &st) == 0) found.push_back(RecoveryPath(*p));
  }
  return found;
}

bool RecoveryIsNewer(const DataFiles& files) {
  timespec recovered, saved;
  if (!ModifiedTime(RecoveryPath(files.state), recovered)) return false;
  if (!ModifiedTime(files.state, saved)) return true;
  // Nanoseconds decide only within the same second, and equal times count in favour of the
  // recovery file.
  return recovered.tv_sec != saved.tv_sec ? recovered.tv_sec > saved.tv_sec
                                          : recovered.tv_nsec >= saved.tv_nsec;
}

void SetRecoveryAside(const DataFiles& files) {
  for (const std::string* p : {&files.state, &files.script}) {
    const std::string r = RecoveryPath(*p);
    // The rename replaces an earlier discarded copy; when there is no recovery file it fails and
    // changes nothing.
    std::rename(r.c_str(), (r + ".discarded").c_str());
  }
}

void RemoveRecovery(const DataFiles& files) {
  for (const std::string* p : {&files.state, &files.script}) ::unlink(RecoveryPath(*p).c_str());
}

void RemoveStaleTemporaries(const DataFiles& files) {
  std::error_code ec;
  const fs::path folder = FolderOf(files.state);
  std::vector<std::string> names;
  for (const std::string* p : {&files.state, &files.history, &files.script}) {
    const std::string name = fs::path(*p).filename().string();
    names.push_back(name);
    // Recovery files go through the atomic writer too, so their temporaries carry the longer name,
    // as in "Varnex.USAV.recover.Ab12Cd".
    names.push_back(name + ".recover");
  }
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    for (const std::string& name : names) {
      if (IsTemporaryOf(entry, name) && it->is_regular_file(ec)) {
        fs::remove(it->path(), ec);
        break;
      }
    }
  }
}

}  // namespace varnex
