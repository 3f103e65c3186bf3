// The whole calculator: the engine and its satellite subsystems, built together.
#pragma once

#include <optional>

#include "bits/bit_keys.h"
#include "engine/calculator.h"
#include "persist/data_files.h"
#include "persist/history_file.h"
#include "persist/persistence.h"
#include "persist/session_guard.h"
#include "print/printer.h"
#include "regentry/regentry.h"
#include "script/istack_commands.h"
#include "script/script_engine.h"
#include "solve/solve_keys.h"
#include "script/script_file.h"
#include "tables/table_lists.h"
#include "timeline/timeline.h"

namespace varnex {

struct App {
  explicit App(Host& host, NumLocale locale = {}) : calc(host, std::move(locale)) {
    AddIStackCommands(calc);
    persist.script.fileName = &script.ScriptFileName;
    persist.script.lineCount = [this] { return script.ScriptLines.size(); };
    persist.script.savesAtClose = [this] { return ScriptHoldsRecordedLine(script.ScriptLines); };
    persist.script.saveAtClose = [this](const std::string& path, std::string& error) {
      return script.SaveAtClose(path, error);
    };
    persist.script.text = [this] { return script.FileText(); };
    persist.script.restore = [this](std::string_view text) { return script.RestoreFromText(text); };
    timeline.Attach();  // once every control is registered
  }
  Calculator calc;
  TableLists tables{calc};
  BitKeys bits{calc};
  Printer printer{calc};
  // Form4. Its histories are what the history file keeps: read into
  // regEntry.Histories when the windows are built, written from them at close.
  RegEntryWindow regEntry{calc};
  ScriptEngine script{calc};
  SolveKeys solve{calc, script, tables};
  Persistence persist{calc};
  Timeline timeline{calc, script, regEntry};

  // Where the data files live; none for a run that reads and writes no state.
  std::optional<DataFiles> files;
  // The data folder's lock: only its holder saves and keeps recovery files.
  std::optional<FolderLock> lock;
  // This session writes and clears the recovery files (a window, not the shell).
  bool keepsRecovery = false;

  // What this instance does with recovery files when it gets the folder.
  enum class Recovery {
    Ask,     // the window: the question, then its own recovery files
    Report,  // the shell: they are listed (recoveryFound) and left alone
  };
  // Report: the recovery files found when the folder became this instance's.
  std::vector<std::string> recoveryFound;

  // The rest of the main window's creation, once it is built: the folder's
  // lock; when it is held, older files beside the program offered for
  // moving (Ask), leftovers of killed saves removed, and the recovery files
  // of a session that ended without closing offered (Ask); then the saved
  // files, or the session in the recovery files when the user chooses it;
  // the first refresh; the register entry window's histories.
  void FormCreate(std::optional<DataFiles> where, Recovery recovery = Recovery::Ask);
  // While the session runs, called a little after changes: the session into
  // the recovery files (by the lock holder only). A failure says so once on
  // the error line, and again once the files are written again.
  void WriteRecovery();
  // Called now and then while this instance does not own its folder: tries
  // the lock again; once it is held, the folder is handled as a start
  // handles it (the recovery files found first), and the close saves again.
  // True while the lock still needs retrying.
  bool RetryLock();
  // Whether IdleTimer2 has anything to do: a register view that follows the
  // register entry window (shown, or a store waiting for the view), or the
  // lock to retry. Otherwise the timer rests and the program sleeps.
  bool IdleTimer2Wanted() const;
  // The main window's close (the shell's end of input): the lock is tried
  // once more; then the state and the script unless NoBackup is checked, and
  // the register entry histories, each beside its file when that file is no
  // longer what this instance read or wrote. Every file not saved, or saved
  // beside, gets a message; old files stay whole and the close goes on. When
  // everything was saved, the recovery files of this session go.
  void FormClose();

 private:
  // The folder has become this instance's (at the start, or later): the
  // leftovers go, and the recovery files found are handled. True when the
  // session came from them.
  bool TakeFolder(bool atStart, const SavedFiles& saved);
  void OfferOldFiles();
  std::string NotOwnedText(bool atClose) const;
  Recovery recovery_ = Recovery::Ask;
  bool recoveryFailing_ = false;
};

}  // namespace varnex
