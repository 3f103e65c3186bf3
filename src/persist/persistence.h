// Persistence: the state file read at start and written at close, with the
// script and the register entry histories saved beside it, their recovery
// files, and the state-file region of the window (Probe, varnexsavlabel,
// DONTbackupCheckBox).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calculator.h"
#include "persist/data_files.h"
#include "persist/history_file.h"
#include "persist/session_guard.h"

namespace varnex {

constexpr const char* kStateFileLabel = "Varnex.USAV";

// What persistence needs of the script; the script satellite fills it.
struct ScriptLink {
  std::string* fileName = nullptr;         // ScriptFileName; null = none kept
  std::function<std::size_t()> lineCount;  // lines the script holds; unset = none
  // True when the close saves the script (it holds a recorded line); unset = never.
  std::function<bool()> savesAtClose;
  // The save at close: writes the script to path (WriteScriptFileAtClose) and
  // empties the list; false with error set when the file could not be written.
  std::function<bool(const std::string& path, std::string& error)> saveAtClose;
  std::function<std::string()> text;  // the script as its file holds it
  // The script in a file's bytes (the saved script, a recovery file).
  std::function<bool(std::string_view text)> restore;
};

// What a close did, in messages: what could not be saved ("state not
// saved: ...", the old file whole) and what went beside its file ("state
// saved as PATH.conflict-...: ...").
struct CloseReport {
  std::vector<std::string> messages;
  bool failed = false;  // something was not saved anywhere
};

class Persistence {
 public:
  explicit Persistence(Calculator& c);
  Persistence(const Persistence&) = delete;
  Persistence& operator=(const Persistence&) = delete;

  ScriptLink script;
  bool DONTbackupCheckBox = false;  // "NoBackup": nothing is saved at this exit
  // This instance does not own the data folder: nothing is saved at close,
  // shown as NoBackup checked and disabled.
  bool saveBlocked = false;
  std::vector<std::string> Probe;  // the lines read from the state file

  // Start-up: the state file into the calculator (a missing file changes nothing).
  void ReadAllFromFile(const std::string& path);
  // Start-up: the saved files, as just read, into the calculator: the state,
  // the script the last close wrote (none: the fresh script stays) and the
  // register entry histories. A file refused or unreadable gets a message
  // and changes nothing. What was read is what the close may save over.
  void TakeSaved(const DataFiles& files, const SavedFiles& saved, EntryHistories& histories);
  // Start-up (or a take-over) from the good recovery files instead of the
  // saved files they stand for (the saved ones for the rest). The close may
  // save over the saved files as read.
  void TakeRecovered(const DataFiles& files, const FoundRecovery& found, const SavedFiles& saved,
                     EntryHistories& histories);
  // Close: unless NoBackup is checked, writes the state file, then the
  // script; each goes beside its file when that file is not what this
  // instance read or last wrote.
  CloseReport FormCloseQuery(const DataFiles& files);
  // Close, whatever NoBackup says: the register entry histories, when any
  // holds an item (they are emptied), by the same rule.
  void SaveHistories(const DataFiles& files, EntryHistories& histories, CloseReport& report);
  // While the session runs: the state, the script and the histories into
  // their recovery files, atomically (a script without a recorded line, or
  // histories without items, have none). False with error set when one
  // cannot be written.
  bool WriteRecovery(const DataFiles& files, const EntryHistories& histories, std::string& error);

 private:
  void TakeState(const std::string& path, const FileBytes& f);
  const std::string* ScriptName() const;
  Calculator& c_;
  FileSeen seenState_, seenScript_, seenHistory_;
};

}  // namespace varnex
