/*
 * Decides at start, while running and at close whether this instance may save into its data
 * folder, and what becomes of recovery files found there. FormCreate tries the lock and loads a
 * session, RetryLock and FormClose try again for an instance that started without it, and
 * WriteRecovery works only once TakeFolder has set keepsRecovery. The lock state and
 * persist.saveBlocked change together: blocked when the first try fails, unblocked when a later
 * one succeeds.
 */
#include "app/app.h"

#include "core/numtext.h"

namespace varnex {

static_assert(kHistoryFileItems == kRegEntryHistoryMax, "the file keeps what the window keeps");

namespace {

const char* const kAtStart =
    "The last session ended without closing. Restore it as it was? (No: start from the saved "
    "state; the session's files are kept aside.)";
const char* const kAtTakeOver =
    "The Varnex that used this folder ended without closing. Restore its session here, in "
    "place of this window's own? (No: this window goes on with its own; that session's files "
    "are kept aside.)";

}  // namespace

// An empty Trouble() is read as another instance holding the lock; otherwise its text is given as
// the reason. The lock is dereferenced unchecked, so call this only once FormCreate has set it.
std::string App::NotOwnedText(bool atClose) const {
  const std::string& trouble = lock->Trouble();
  if (atClose)
    return trouble.empty()
               ? "Nothing was saved: another Varnex still uses the folder " + lock->Folder() + "."
               : "Nothing was saved: the folder " + lock->Folder() + " cannot be locked (" +
                     trouble + ").";
  return trouble.empty() ? "Another Varnex uses the folder " + lock->Folder() +
                               ": this one saves nothing when it closes, until that one has ended."
                         : "The folder " + lock->Folder() + " cannot be locked (" + trouble +
                               "): this Varnex saves nothing when it closes.";
}

// Has to run before FormCreate reads the saved files, so that files moved here are the ones this
// start loads.
void App::OfferOldFiles() {
  const auto moves = OldFilesToMove(*files);
  if (moves.empty()) return;
  std::string names;
  for (const auto& m : moves) names += (names.empty() ? "" : ", ") + m.first;
  const Answer a = calc.host.Question(
      "Varnex", "Varnex keeps its files in " + FolderOf(files->state) +
                    " now, where rebuilding or removing the program cannot reach them. Move the "
                    "files an earlier version kept beside the program there? (" +
                    names + ")\n(No: they stay where they are, unused; a file " + kPortableMarker +
                    " beside the program makes it keep its files there.)");
  if (a != Answer::Yes) {
    RememberOldFilesKept(*files);
    return;
  }
  for (const std::string& m : MoveOldFiles(moves)) calc.host.Message(m);
}

// Call only with the lock held, as it removes and renames files in the folder. `saved` is what the
// recovery files are compared with to tell whether they hold unsaved work.
bool App::TakeFolder(bool atStart, const SavedFiles& saved) {
  RemoveStaleTemporaries(*files);
  // Leaving here keeps keepsRecovery false, so a Report instance neither writes recovery files nor
  // removes them at close.
  if (recovery_ == Recovery::Report) {
    for (std::string& f : RecoveryFilesFound(*files)) recoveryFound.push_back(std::move(f));
    return false;
  }
  const FoundRecovery found = LookAtRecovery(*files, saved);
  for (const std::string& m : found.damaged) calc.host.Message(m);
  bool restored = false;
  if (!found.HoldsUnsavedWork()) {
    RemoveRecovery(*files);  // all of it is in the saved files
  } else if (calc.host.Question("Varnex", atStart ? kAtStart : kAtTakeOver) == Answer::Yes) {
    restored = true;
    // At start the stacks and registers are still as built and FormCreate refreshes afterwards; a
    // later takeover has to clear and refresh for itself.
    if (atStart) {
      persist.TakeRecovered(*files, found, saved, regEntry.Histories);
    } else {
      // One step of its own: undo brings this window's work back.
      ActionScope step(timeline, "restored session");
      calc.stack.StackClear();
      calc.stack.SetIDepth(0);
      calc.regs.RegReset();
      persist.TakeRecovered(*files, found, saved, regEntry.Histories);
      calc.StackRefresh();
      calc.RegViewRefresh();
      calc.MarkDirty(rAll);
    }
  } else {
    SetRecoveryAside(*files);
  }
  // Only now, with the recovery files found dealt with, are they this session's.
  keepsRecovery = true;
  return restored;
}

void App::FormCreate(std::optional<DataFiles> where, Recovery recovery) {
  files = std::move(where);
  recovery_ = recovery;
  if (files) {
    lock.emplace(*files);
    if (lock->Held() && recovery == Recovery::Ask) OfferOldFiles();
    const SavedFiles saved = ReadSavedFiles(*files);
    bool restored = false;
    if (!lock->Held()) {
      persist.saveBlocked = true;
      calc.host.Message(NotOwnedText(false));
    } else {
      restored = TakeFolder(true, saved);
    }
    // Also reached without the lock: such an instance still shows the saved state, it just cannot
    // save over it.
    if (!restored) persist.TakeSaved(*files, saved, regEntry.Histories);
  }
  // The calculator was built with its stacks and registers reset.
  calc.StackRefresh();
  calc.RegViewRefresh();
  calc.MarkDirty(rAll);
}

void App::WriteRecovery() {
  if (!files || !keepsRecovery) return;
  std::string error;
  // Returns when nothing changed: ok with no failure before (true == true), or failing again
  // (false == false). Only a change reaches the error line.
  const bool ok = persist.WriteRecovery(*files, regEntry.Histories, error);
  // Said once when it starts failing, and once when it works again.
  if (ok == !recoveryFailing_) return;
  recoveryFailing_ = !ok;
  calc.SetError(ok ? std::string("recovery files written again")
                   : Utf8LeftBytes("recovery files not written: " + error, kMaxText));
}

bool App::RetryLock() {
  if (!lock || lock->Held()) return false;
  if (!lock->TryAgain()) return true;
  persist.saveBlocked = false;
  // The files are read afresh, since the previous holder may have saved meanwhile. The result is
  // ignored: if nothing is restored, this window keeps its own session and the saved one is not
  // loaded over it.
  TakeFolder(false, ReadSavedFiles(*files));
  calc.MarkDirty(rModes);
  return false;
}

bool App::IdleTimer2Wanted() const {
  return (lock && !lock->Held()) || regEntry.CheckBox1 || calc.regs.RegViewPending >= 0;
}

void App::FormClose() {
  if (!files) return;
  // The first instance may have ended since the last try. The recovery files
  // found now are left for the next start to offer.
  if (lock && !lock->Held() && lock->TryAgain()) {
    persist.saveBlocked = false;
    RemoveStaleTemporaries(*files);
    if (recovery_ == Recovery::Report)
      for (std::string& f : RecoveryFilesFound(*files)) recoveryFound.push_back(std::move(f));
  }
  if (persist.saveBlocked) {
    calc.host.Message(NotOwnedText(true));
    return;
  }
  // One report passes through both saves, so the check below covers the histories as well as the
  // state. After a lock gained only in this method keepsRecovery is still false, which leaves the
  // recovery files in place.
  CloseReport report = persist.FormCloseQuery(*files);
  persist.SaveHistories(*files, regEntry.Histories, report);
  for (const std::string& m : report.messages) calc.host.Message(m);
  // The session is safe in the saved files, or the user chose to drop it.
  if (!report.failed && keepsRecovery) RemoveRecovery(*files);
}

}  // namespace varnex
