// The whole calculator: the engine and its satellite subsystems, built together.
#pragma once

#include <optional>

#include "engine/calculator.h"
#include "persist/data_files.h"
#include "persist/history_file.h"
#include "persist/persistence.h"
#include "persist/session_guard.h"
#include "print/printer.h"
#include "regentry/regentry.h"
#include "script/istack_commands.h"
#include "script/script_engine.h"
#include "tables/table_lists.h"
#include "timeline/timeline.h"

namespace varnex {

struct App {
  explicit App(Host& host, NumLocale locale = {}) : calc(host, std::move(locale)) {
    AddIStackCommands(calc);
    persist.script.fileName = &script.ScriptFileName;
    persist.script.lineCount = [this] { return script.ScriptLines.size(); };
    persist.script.saveAtClose = [this](const std::string& path, std::string& error) {
      return script.SaveAtClose(path, error);
    };
    persist.script.text = [this] { return script.FileText(); };
    persist.script.restore = [this](const std::string& path) { return script.RestoreFrom(path); };
    timeline.Attach();  // once every control is registered
  }
  Calculator calc;
  TableLists tables{calc};
  Printer printer{calc};
  // Form4. Its histories are what the history file keeps: read into
  // regEntry.Histories when the windows are built, written from them at close.
  RegEntryWindow regEntry{calc};
  ScriptEngine script{calc};
  Persistence persist{calc};
  Timeline timeline{calc, script, regEntry};

  // Where the data files live; none for a run that reads and writes no state.
  std::optional<DataFiles> files;
  // The data folder's lock: only its holder saves and keeps recovery files.
  std::optional<FolderLock> lock;
  // This session writes and clears the recovery files (a window, not the shell).
  bool keepsRecovery = false;

  // What a start does with recovery files newer than the saved state.
  enum class Recovery { Ask, Report };
  // The rest of the main window's creation, once it is built: the folder's
  // lock, the state file (when where names one), or the session in the
  // recovery files when the user chooses it, the first refresh, the register
  // entry window's histories from their file. With Report nothing is asked:
  // the recovery files found are returned and left alone.
  std::vector<std::string> FormCreate(std::optional<DataFiles> where,
                                      Recovery recovery = Recovery::Ask);
  // While the session runs, called a little after changes: the state and the
  // script into the recovery files (by the lock holder only).
  void WriteRecovery();
  // A second instance asks again whether the folder is free now; once it is,
  // the close saves again. True while it still needs asking.
  bool RetryLock();
  // Whether IdleTimer2 has anything to do: a register view that follows the
  // register entry window (shown, or a store waiting for the view), or the
  // lock to retry. Otherwise the timer rests and the program sleeps.
  bool IdleTimer2Wanted() const;
  // The main window's close: the state and the script unless NoBackup is
  // checked, then the register entry histories. A file that cannot be written
  // is reported in a message; the old file stays whole and the close goes on.
  // When everything was saved (or NoBackup chosen), the recovery files go.
  void FormClose();
};

}  // namespace varnex
