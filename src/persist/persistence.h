// Persistence: the state file read at start and written at close, with the
// script saved beside it, and the state-file region of the window (Probe,
// varnexsavlabel, DONTbackupCheckBox).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/calculator.h"
#include "persist/data_files.h"

namespace varnex {

constexpr const char* kStateFileLabel = "Varnex.USAV";

// What persistence needs of the script; the script satellite fills it.
struct ScriptLink {
  std::string* fileName = nullptr;         // ScriptFileName; null = none kept
  std::function<std::size_t()> lineCount;  // lines the script holds; unset = none
  // The save at close: writes the script to path when it holds a recorded
  // line (WriteScriptFileAtClose) and empties the list; false with error set
  // when the file could not be written.
  std::function<bool(const std::string& path, std::string& error)> saveAtClose;
  std::function<std::string()> text;                     // the script as its file holds it
  std::function<bool(const std::string& path)> restore;  // lines from a recovery file
};

class Persistence {
 public:
  explicit Persistence(Calculator& c);
  Persistence(const Persistence&) = delete;
  Persistence& operator=(const Persistence&) = delete;

  ScriptLink script;
  bool DONTbackupCheckBox = false;  // "NoBackup": nothing is saved at this exit
  // Another instance owns the data folder: nothing is saved at close, shown
  // as NoBackup checked and disabled.
  bool saveBlocked = false;
  std::vector<std::string> Probe;  // the lines read from the state file

  // Start-up: the state file into the calculator (a missing file changes nothing).
  void ReadAllFromFile(const std::string& path);
  // Start-up: the script the last close wrote, read back as "read" reads a
  // file (the state's script file name stays); none there: the fresh script.
  void ReadScriptAtStart(const DataFiles& files);
  // Close: unless NoBackup is checked, writes the state file, then the script.
  // Returns one message per file that could not be written (old files stay whole).
  std::vector<std::string> FormCloseQuery(const DataFiles& files);
  // While the session runs: the state and the script into their recovery
  // files, atomically. False with error set when one cannot be written.
  bool WriteRecovery(const DataFiles& files, std::string& error);
  // Start-up from the recovery files instead of the saved ones (the script
  // the last close wrote when the session kept none of its own).
  void RestoreRecovery(const DataFiles& files);

 private:
  Calculator& c_;
};

}  // namespace varnex
