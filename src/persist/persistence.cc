#include "persist/persistence.h"

#include <filesystem>
#include <system_error>

#include "persist/session_guard.h"
#include "persist/state_file.h"
#include "persist/text_file.h"

namespace varnex {

Persistence::Persistence(Calculator& c) : c_(c) {
  Control probe = ListBoxControl("Probe", rLabels);
  probe.lines = [this] { return Probe; };
  c.controls.Add(std::move(probe));

  Control label = LabelControl("varnexsavlabel", rLabels);
  label.text = [] { return std::string(kStateFileLabel); };
  c.controls.Add(std::move(label));

  Control noBackup = CheckBoxControl("DONTbackupCheckBox", "NoBackup",
                                     "closing leaves the saved state and script files as they are",
                                     &DONTbackupCheckBox, c);
  noBackup.checked = [this] { return DONTbackupCheckBox || saveBlocked; };
  noBackup.enabled = [this] { return !saveBlocked; };
  noBackup.setChecked = [this, set = noBackup.setChecked](bool on) {
    if (!saveBlocked) set(on);
  };
  c.controls.Add(std::move(noBackup));
}

void Persistence::ReadAllFromFile(const std::string& path) {
  varnex::ReadAllFromFile(c_, path, script.fileName, &Probe);
  c_.MarkDirty(rLabels);
}

std::vector<std::string> Persistence::FormCloseQuery(const DataFiles& files) {
  std::vector<std::string> failures;
  if (DONTbackupCheckBox || saveBlocked) return failures;
  const std::size_t scriptLines = script.lineCount ? script.lineCount() : 0;
  const std::string* name = scriptLines > 0 ? script.fileName : nullptr;
  std::string error;
  if (!WriteFileAtomic(files.state, JoinCrLf(StateFileLines(c_, name)), error))
    failures.push_back("state not saved: " + error);
  if (script.saveAtClose && !script.saveAtClose(files.script, error))
    failures.push_back("script not saved: " + error);
  return failures;
}

bool Persistence::WriteRecovery(const DataFiles& files, std::string& error) {
  const std::size_t scriptLines = script.lineCount ? script.lineCount() : 0;
  const std::string* name = scriptLines > 0 ? script.fileName : nullptr;
  if (!WriteFileAtomic(RecoveryPath(files.state), JoinCrLf(StateFileLines(c_, name)), error))
    return false;
  return !script.text || scriptLines == 0 ||
         WriteFileAtomic(RecoveryPath(files.script), script.text(), error);
}

void Persistence::RestoreRecovery(const DataFiles& files) {
  ReadAllFromFile(RecoveryPath(files.state));
  std::error_code ec;
  if (script.restore && std::filesystem::exists(RecoveryPath(files.script), ec)) {
    script.restore(RecoveryPath(files.script));
  } else {
    ReadScriptAtStart(files);
  }
}

void Persistence::ReadScriptAtStart(const DataFiles& files) {
  std::error_code ec;
  if (script.restore && std::filesystem::exists(files.script, ec)) script.restore(files.script);
}

}  // namespace varnex
