#include "app/app.h"

namespace varnex {

static_assert(kHistoryFileItems == kRegEntryHistoryMax, "the file keeps what the window keeps");

std::vector<std::string> App::FormCreate(std::optional<DataFiles> where, Recovery recovery) {
  files = std::move(where);
  std::vector<std::string> found;
  bool restored = false;
  if (files) {
    lock.emplace(*files);
    if (!lock->Held()) {
      persist.saveBlocked = true;
      calc.host.Message("Another Varnex uses the folder " + lock->Folder() +
                        ": this one saves nothing when it closes, until that one has ended.");
    } else {
      RemoveStaleTemporaries(*files);
      keepsRecovery = recovery == Recovery::Ask;
      if (recovery == Recovery::Report) {
        found = RecoveryFilesFound(*files);
      } else if (RecoveryIsNewer(*files)) {
        const Answer a = calc.host.Question(
            "Varnex",
            "The last session ended without closing. Restore it as it was? (No: start "
            "from the saved state; the session's files are kept aside.)");
        restored = a == Answer::Yes;
        if (restored) {
          persist.RestoreRecovery(*files);
        } else {
          SetRecoveryAside(*files);
        }
      }
    }
    if (!restored) {
      persist.ReadAllFromFile(files->state);
      persist.ReadScriptAtStart(*files);
    }
  }
  // The calculator was built with its stacks and registers reset.
  calc.StackRefresh();
  calc.RegViewRefresh();
  regEntry.Histories = files ? ReadHistoryFile(files->history) : EntryHistories{};
  calc.MarkDirty(rAll);
  return found;
}

void App::WriteRecovery() {
  if (!files || !keepsRecovery) return;
  std::string error;
  // A failure here is silent: the save at close reports its own.
  persist.WriteRecovery(*files, error);
}

bool App::RetryLock() {
  if (!lock || lock->Held()) return false;
  if (!lock->TryAgain()) return true;
  persist.saveBlocked = false;
  keepsRecovery = true;
  calc.MarkDirty(rModes);
  return false;
}

bool App::IdleTimer2Wanted() const {
  return (lock && !lock->Held()) || regEntry.CheckBox1 || calc.regs.RegViewPending >= 0;
}

void App::FormClose() {
  if (!files || persist.saveBlocked) return;
  const std::vector<std::string> failures = persist.FormCloseQuery(*files);
  for (const std::string& m : failures) calc.host.Message(m);
  std::string error;
  if (!WriteHistoryFile(files->history, regEntry.Histories, error))
    calc.host.Message("register entry history not saved: " + error);
  // The session is safe in the saved files, or the user chose to drop it.
  if (failures.empty() && keepsRecovery) RemoveRecovery(*files);
}

}  // namespace varnex
