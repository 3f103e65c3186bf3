// The whole calculator: the engine and its satellite subsystems, built together.
#pragma once

#include <optional>

#include "engine/calculator.h"
#include "persist/data_files.h"
#include "persist/history_file.h"
#include "persist/persistence.h"
#include "print/printer.h"
#include "regentry/regentry.h"
#include "script/istack_commands.h"
#include "script/script_engine.h"
#include "tables/table_lists.h"

namespace varnex {

struct App {
  explicit App(Host& host, NumLocale locale = {}) : calc(host, std::move(locale)) {
    AddIStackCommands(calc);
    persist.script.fileName = &script.ScriptFileName;
    persist.script.lineCount = [this] { return script.ScriptLines.size(); };
    persist.script.saveAtClose = [this](const std::string& path, std::string& error) {
      return script.SaveAtClose(path, error);
    };
  }
  Calculator calc;
  TableLists tables{calc};
  Printer printer{calc};
  // Form4. Its histories are what the history file keeps: read into
  // regEntry.Histories when the windows are built, written from them at close.
  RegEntryWindow regEntry{calc};
  ScriptEngine script{calc};
  Persistence persist{calc};

  // Where the data files live; none for a run that reads and writes no state.
  std::optional<DataFiles> files;
  // The rest of the main window's creation, once it is built: the state file
  // (when where names one), the first refresh, the register entry window's
  // histories from their file.
  void FormCreate(std::optional<DataFiles> where);
  // The main window's close: the state and the script unless NoBackup is
  // checked, then the register entry histories. A file that cannot be written
  // is reported in a message; the old file stays whole and the close goes on.
  void FormClose();
};

}  // namespace varnex
