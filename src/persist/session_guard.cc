/*
 * Protects a session's data files with a folder lock, a check before each guarded save and
 * recovery files. FolderLock tries for its lock at construction and can be asked again later. A
 * FileSeen must first be told what a start read; SaveGuarded then compares the file on disk with
 * that fingerprint, writes either to the file or to a conflict name beside it, and updates the
 * fingerprint only when the file itself was written. The functions that find, check, rename or
 * delete recovery files walk one table of state, script and history.
 */
#include "persist/session_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/atomic_file.h"
#include "persist/history_file.h"
#include "persist/state_file.h"

namespace varnex {

namespace {

namespace fs = std::filesystem;

// The lock file: the state file's name with ".lock".
std::string LockPath(const DataFiles& files) { return files.state + ".lock"; }

std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

// lstat does not follow links, so a dangling link still counts as a taken name. Any failure, a
// forbidden folder included, reads as absent.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::size_t LimitOf(FoundRecovery::Kind kind) {
  return kind == FoundRecovery::Script ? kFileBytesMax : kDataFileBytesMax;
}

// The data file a recovery file stands for, and what a start read of it.
struct Counterpart {
  FoundRecovery::Kind kind;
  const std::string* path;
  const FileBytes* saved;
};

// With saved null the entries carry paths only, so their saved pointer must not be followed. The
// pointers lead into files and saved, which both have to outlive the result.
std::vector<Counterpart> Counterparts(const DataFiles& files, const SavedFiles* saved) {
  return {{FoundRecovery::State, &files.state, saved ? &saved->state : nullptr},
          {FoundRecovery::Script, &files.script, saved ? &saved->script : nullptr},
          {FoundRecovery::History, &files.history, saved ? &saved->history : nullptr}};
}

// bytes without their last line (the end line).
std::string_view WithoutLastLine(std::string_view bytes) {
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.remove_suffix(1);
  // The cut falls just after the previous line break: "a\r\n----end\r\n" gives "a\r\n", and a text
  // of the end line alone gives an empty view.
  const std::size_t end = bytes.find_last_of("\r\n");
  return end == std::string_view::npos ? std::string_view() : bytes.substr(0, end + 1);
}

}  // namespace

// ---- the lock ----

FolderLock::FolderLock(const DataFiles& files)
    : path_(LockPath(files)), folder_(FolderOf(files.state)) {
  TryAgain();
}

// The lock file stays on disk. Unlinking it would let one instance hold the old file while another
// locks a new one of the same name.
FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

void FolderLock::Open() {
  // Never a link, a pipe or a device in the lock file's place: opening one
  // could block or write elsewhere.
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY,
               0644);
  if (fd_ < 0) {
    // O_NOFOLLOW makes a link at the path fail with ELOOP, whose system text would speak of too
    // many levels of links.
    trouble_ = path_ + ": " + (errno == ELOOP ? "a symbolic link" : std::strerror(errno));
    return;
  }
  // The descriptor is examined, not the path, so the answer holds for the very file that would be
  // locked. O_NONBLOCK let the open of a pipe return, so the type has to be checked here.
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    // Back to -1, so that the next TryAgain opens afresh and the destructor does not close the
    // descriptor twice.
    fd_ = -1;
    trouble_ = path_ + ": not a regular file";
    return;
  }
  trouble_.clear();
}

bool FolderLock::TryAgain() {
  if (held_) return true;
  // A lock file that cannot be had is nobody's lock: this instance does not
  // own the folder, and says so.
  if (fd_ < 0) Open();
  if (fd_ < 0) return false;
  int r;
  // Only an interrupted call is repeated. When another instance holds the lock, LOCK_NB fails at
  // once; fd_ stays open and trouble_ empty, so a later try goes straight to flock.
  do {
    r = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  held_ = r == 0;
  return held_;
}

// ---- what a save may go over ----

SavedFiles ReadSavedFiles(const DataFiles& files) {
  return {ReadWholeFile(files.state, kStateBytesMax), ReadWholeFile(files.script, kFileBytesMax),
          ReadWholeFile(files.history, kHistoryBytesMax)};
}

// Absent and Unread are kept apart from Untracked because they still guard: after either,
// Unchanged accepts the path only while no file is there.
void FileSeen::Saw(const FileBytes& f) {
  if (f.status == FileBytes::Read) {
    Wrote(f.bytes);
  } else {
    state_ = f.status == FileBytes::Missing ? Absent : Unread;
  }
}

// Size and hash stand in for the bytes, so no copy of the file is kept. The hash is compared only
// within this process, which is all that std::hash promises to support.
void FileSeen::Wrote(std::string_view bytes) {
  state_ = Held;
  size_ = bytes.size();
  hash_ = std::hash<std::string_view>()(bytes);
}

bool FileSeen::Unchanged(const std::string& path, std::size_t maxBytes) const {
  if (state_ == Untracked) return true;
  const FileBytes now = ReadWholeFile(path, maxBytes);
  // A file removed since holds no work to lose.
  if (now.status == FileBytes::Missing) return true;
  // A file that exists now but was absent or unreadable before counts as changed, and so does one
  // that cannot be read now.
  return state_ == Held && now.status == FileBytes::Read && now.bytes.size() == size_ &&
         std::hash<std::string_view>()(now.bytes) == hash_;
}

std::string ConflictPath(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".conflict-" + stamp;
  std::string name = base;
  // The first candidate has no number, so the count starts at 2: base, base-2, base-3.
  for (int k = 2; Exists(name); ++k) name = base + "-" + std::to_string(k);
  return name;
}

bool SaveGuarded(const std::string& path, std::string_view bytes, std::size_t maxBytes,
                 FileSeen& seen,
                 const std::function<bool(const std::string& target, std::string& error)>& write,
                 std::string& conflictTo, std::string& error) {
  conflictTo.clear();
  struct stat st;
  // stat follows links, so a link to a regular file is guarded like the file. A missing path also
  // counts as plain and then passes Unchanged; any other stat error goes directly to the write,
  // which reports it.
  const bool plain = ::stat(path.c_str(), &st) != 0 ? errno == ENOENT : S_ISREG(st.st_mode);
  // Only a regular file can hold newer work; anything else the write refuses.
  if (plain && !seen.Unchanged(path, maxBytes)) {
    // seen is left alone on this branch: the file at path is still not this instance's, so a later
    // save must go aside again.
    conflictTo = ConflictPath(path);
    if (write(conflictTo, error)) return true;
    conflictTo.clear();
    return false;
  }
  if (!write(path, error)) return false;
  // bytes must be what write puts into the target, or the next save would take this instance's own
  // file for a changed one.
  seen.Wrote(bytes);
  return true;
}

// ---- recovery files ----

std::string RecoveryPath(const std::string& path) { return path + ".recover"; }

// One LF and one CR at most are taken off, so "----end\r\n" passes and "----end\n\n" does not. The
// mark must also start its line: "x----end" fails.
bool EndsWithEndLine(std::string_view bytes) {
  if (!bytes.empty() && bytes.back() == '\n') bytes.remove_suffix(1);
  if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
  if (!bytes.ends_with(kEndLine)) return false;
  bytes.remove_suffix(kEndLine.size());
  return bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r';
}

// A script text has to be empty or end with a line break. "abc" would become "abc----end", which
// EndsWithEndLine rejects as cut short.
std::string RecoveryText(FoundRecovery::Kind kind, std::string_view text) {
  std::string r(text);
  // The state and the histories end with the end line already.
  if (kind == FoundRecovery::Script) r += std::string(kEndLine) + "\r\n";
  return r;
}

std::vector<std::string> RecoveryFilesFound(const DataFiles& files) {
  std::vector<std::string> found;
  for (const Counterpart& c : Counterparts(files, nullptr))
    if (Exists(RecoveryPath(*c.path))) found.push_back(RecoveryPath(*c.path));
  return found;
}

bool FoundRecovery::HoldsUnsavedWork() const {
  for (const File& f : good)
    if (f.differs) return true;
  return false;
}

FoundRecovery LookAtRecovery(const DataFiles& files, const SavedFiles& saved) {
  FoundRecovery found;
  for (const Counterpart& c : Counterparts(files, &saved)) {
    const std::string path = RecoveryPath(*c.path);
    if (!Exists(path)) continue;
    const FileBytes r = ReadWholeFile(path, LimitOf(c.kind));
    if (r.status != FileBytes::Read || !EndsWithEndLine(r.bytes)) {
      // rename replaces an earlier file of that name, so only the latest damaged one is kept.
      const std::string aside = path + ".damaged";
      std::rename(path.c_str(), aside.c_str());
      found.damaged.push_back(
          "The recovery file " + path + " is " +
          (r.status == FileBytes::Read ? "incomplete" : "unreadable (" + r.why + ")") +
          ": it is not offered, and kept as " + aside + ".");
      continue;
    }
    // The end line was added to the script by RecoveryText and is not part of the saved script, so
    // it comes off before the comparison. The other two carry it in both files.
    const std::string_view text =
        c.kind == FoundRecovery::Script ? WithoutLastLine(r.bytes) : std::string_view(r.bytes);
    // Without a readable saved file the recovery text counts as different, even when it is empty.
    const bool same = c.saved->status == FileBytes::Read && c.saved->bytes == text;
    found.good.push_back({c.kind, path, std::string(text), !same});
  }
  return found;
}

void SetRecoveryAside(const DataFiles& files) {
  for (const Counterpart& c : Counterparts(files, nullptr)) {
    const std::string r = RecoveryPath(*c.path);
    if (Exists(r)) std::rename(r.c_str(), (r + ".discarded").c_str());
  }
}

void RemoveRecovery(const DataFiles& files) {
  for (const Counterpart& c : Counterparts(files, nullptr)) ::unlink(RecoveryPath(*c.path).c_str());
}

void RemoveStaleTemporaries(const DataFiles& files) {
  std::error_code ec;
  const fs::path folder = FolderOf(files.state);
  const std::string names[] = {NameOf(files.state), NameOf(files.history), NameOf(files.script)};
  // increment resets ec when it succeeds, so a failed removal does not end the walk, while a
  // failed step does.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (!IsTemporaryName(entry)) continue;
    const std::string_view of = TemporaryOf(entry);
    // Past the equality test, an entry that starts with name is longer than it, so the index is in
    // range. The dot keeps "Varnex.USAV2" from matching "Varnex.USAV".
    for (const std::string& name : names) {
      // The data file itself, or one named after it (its recovery or conflict file).
      if ((of == name || (of.starts_with(name) && of[name.size()] == '.')) &&
          it->is_regular_file(ec)) {
        fs::remove(it->path(), ec);
        break;
      }
    }
  }
}

}  // namespace varnex
