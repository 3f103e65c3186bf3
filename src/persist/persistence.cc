/*
 * Carries the calculator's state, script and entry histories between the session and their files.
 * At start TakeSaved or TakeRecovered loads them and notes in the three FileSeen members what the
 * saved files held. At close FormCloseQuery and then SaveHistories pass those members to
 * SaveGuarded, which decides whether a file may be replaced or the text goes beside it. In
 * between, WriteRecovery copies the same parts to recovery files and empties nothing.
 */
#include "persist/persistence.h"

#include <unistd.h>

#include "core/atomic_file.h"
#include "persist/state_file.h"
#include "persist/text_file.h"

namespace varnex {

namespace {

// A saved file that is there but could not be taken: the message says so.
bool Unusable(const FileBytes& f) {
  return f.status == FileBytes::Refused || f.status == FileBytes::Failed;
}

std::string NotRead(const char* what, const std::string& path, const FileBytes& f) {
  return std::string(what) + " " + path + " not read: " + f.why;
}

// The outcome of one guarded save, into the report.
void Report(CloseReport& report, const char* what, const std::string& path, bool ok,
            const std::string& conflictTo, const std::string& error) {
  if (!ok) {
    report.failed = true;
    report.messages.push_back(std::string(what) + " not saved: " + error);
  } else if (!conflictTo.empty()) {
    // A conflict does not set failed, since the text was saved, only under another name. A plain
    // success adds no message.
    report.messages.push_back(
        std::string(what) + " saved as " + conflictTo + ": " + path +
        " is not what this session read (another Varnex may have saved there)");
  }
}

// The result points into found, so it is valid only while found lives. Null means there is no good
// recovery file of that kind.
const std::string* Find(const FoundRecovery& found, FoundRecovery::Kind kind) {
  for (const FoundRecovery::File& f : found.good)
    if (f.kind == kind) return &f.text;
  return nullptr;
}

// The recovery file of path holds text, or is gone when there is no text.
bool KeepRecovery(const std::string& path, const std::string* text, std::string& error) {
  // An old recovery file must go when there is no text, or a later recovery could bring back a
  // part the session no longer held.
  if (!text) {
    ::unlink(RecoveryPath(path).c_str());
    return true;
  }
  return WriteFileAtomic(RecoveryPath(path), *text, error);
}

}  // namespace

Persistence::Persistence(Calculator& c) : c_(c) {
  // The callbacks of these controls capture this, so the object must stay alive and in place as
  // long as the controls can be used.
  Control probe = ListBoxControl("Probe", rLabels);
  probe.lines = [this] { return Probe; };
  c.controls.Add(std::move(probe));

  Control label = LabelControl("varnexsavlabel", rLabels);
  label.text = [] { return std::string(kStateFileLabel); };
  c.controls.Add(std::move(label));

  Control noBackup = CheckBoxControl("DONTbackupCheckBox", "NoBackup",
                                     "closing leaves the saved state and script files as they are",
                                     &DONTbackupCheckBox, c);
  // The box shows as checked while saving is blocked, but DONTbackupCheckBox itself keeps the
  // user's own choice.
  noBackup.checked = [this] { return DONTbackupCheckBox || saveBlocked; };
  noBackup.enabled = [this] { return !saveBlocked; };
  // The setter made by CheckBoxControl is copied into set before the assignment replaces it; the
  // new one passes calls on only while saving is not blocked.
  noBackup.setChecked = [this, set = noBackup.setChecked](bool on) {
    if (!saveBlocked) set(on);
  };
  c.controls.Add(std::move(noBackup));
}

void Persistence::ReadAllFromFile(const std::string& path) {
  TakeState(path, ReadWholeFile(path, kStateBytesMax));
}

void Persistence::TakeState(const std::string& path, const FileBytes& f) {
  if (f.status == FileBytes::Read) {
    // Reading also fills Probe, which the list control in rLabels shows, so that region is marked
    // dirty afterwards.
    ReadStateText(c_, f.bytes, script.fileName, &Probe);
    c_.MarkDirty(rLabels);
  } else if (Unusable(f)) {
    c_.host.Message(NotRead("state file", path, f));
  }
}

void Persistence::TakeSaved(const DataFiles& files, const SavedFiles& saved,
                            EntryHistories& histories) {
  seenState_.Saw(saved.state);
  seenScript_.Saw(saved.script);
  seenHistory_.Saw(saved.history);
  TakeState(files.state, saved.state);
  if (saved.script.status == FileBytes::Read) {
    if (script.restore) script.restore(saved.script.bytes);
  } else if (Unusable(saved.script)) {
    c_.host.Message(NotRead("script file", files.script, saved.script));
  }
  // The caller's lists are emptied first, so without a readable history file all three end up
  // empty.
  histories = EntryHistories{};
  if (saved.history.status == FileBytes::Read) {
    histories = HistoriesFromText(saved.history.bytes);
  } else if (Unusable(saved.history)) {
    c_.host.Message(NotRead("register entry history", files.history, saved.history));
  }
}

void Persistence::TakeRecovered(const DataFiles& files, const FoundRecovery& found,
                                const SavedFiles& saved, EntryHistories& histories) {
  // Each part comes from its recovery file, else from its saved file.
  SavedFiles parts = saved;
  const FoundRecovery::Kind kinds[] = {FoundRecovery::State, FoundRecovery::Script,
                                       FoundRecovery::History};
  FileBytes* into[] = {&parts.state, &parts.script, &parts.history};
  for (int k = 0; k < 3; ++k) {
    if (const std::string* text = Find(found, kinds[k])) {
      // Only the copy in parts is changed; saved keeps what was really read from disk. With just a
      // state recovery file, the state comes from it and the script and histories from their saved
      // files.
      into[k]->status = FileBytes::Read;
      into[k]->bytes = *text;
    }
  }
  // TakeSaved also records parts as seen, recovered text included, so the Saw calls below have to
  // come after it.
  TakeSaved(files, parts, histories);
  // The close goes over the saved files as they were read, not the recovery.
  seenState_.Saw(saved.state);
  seenScript_.Saw(saved.script);
  seenHistory_.Saw(saved.history);
}

// Null stands for no name to store, either because the script holds no lines or because fileName
// is unset.
const std::string* Persistence::ScriptName() const {
  const std::size_t scriptLines = script.lineCount ? script.lineCount() : 0;
  return scriptLines > 0 ? script.fileName : nullptr;
}

CloseReport Persistence::FormCloseQuery(const DataFiles& files) {
  CloseReport report;
  if (DONTbackupCheckBox || saveBlocked) return report;
  std::string conflictTo, error;
  // The state is built before the script is saved: saveAtClose empties the script's list, after
  // which ScriptName would return null here.
  const std::string state = JoinCrLf(StateFileLines(c_, ScriptName()));
  const bool ok = SaveGuarded(
      files.state, state, kStateBytesMax, seenState_,
      [&](const std::string& to, std::string& e) { return WriteFileAtomic(to, state, e); },
      conflictTo, error);
  Report(report, "state", files.state, ok, conflictTo, error);
  if (script.savesAtClose && script.savesAtClose() && script.saveAtClose) {
    const std::string text = script.text ? script.text() : std::string();
    // saveAtClose writes the script on its own; text is handed over only for the guard.
    const bool saved = SaveGuarded(files.script, text, kFileBytesMax, seenScript_,
                                   script.saveAtClose, conflictTo, error);
    Report(report, "script", files.script, saved, conflictTo, error);
  }
  return report;
}

void Persistence::SaveHistories(const DataFiles& files, EntryHistories& histories,
                                CloseReport& report) {
  if (saveBlocked) return;
  const std::string text = JoinCrLf(HistoryFileLines(histories));
  // With no items there is no text, and an existing history file stays as it is.
  if (text.empty()) return;
  std::string conflictTo, error;
  // The text is made before this call because WriteHistoryFile empties the histories. The writer
  // uses the path it is given, which may be one beside the usual file.
  const bool ok = SaveGuarded(
      files.history, text, kHistoryBytesMax, seenHistory_,
      [&](const std::string& to, std::string& e) { return WriteHistoryFile(to, histories, e); },
      conflictTo, error);
  Report(report, "register entry history", files.history, ok, conflictTo, error);
}

// The parts are written in the order state, script, history, and the first failure ends the call;
// recovery files already written by then stay.
bool Persistence::WriteRecovery(const DataFiles& files, const EntryHistories& histories,
                                std::string& error) {
  const std::string state =
      RecoveryText(FoundRecovery::State, JoinCrLf(StateFileLines(c_, ScriptName())));
  if (!WriteFileAtomic(RecoveryPath(files.state), state, error)) return false;
  // What the close would not write has no recovery: the saved file stands.
  std::string scriptText;
  // Both the close's own test and a way to get the text are needed; otherwise a null goes to
  // KeepRecovery and the script's recovery file is removed.
  const bool withScript = script.savesAtClose && script.savesAtClose() && script.text;
  if (withScript) scriptText = RecoveryText(FoundRecovery::Script, script.text());
  if (!KeepRecovery(files.script, withScript ? &scriptText : nullptr, error)) return false;
  const std::vector<std::string> lines = HistoryFileLines(histories);
  const std::string historyText = RecoveryText(FoundRecovery::History, JoinCrLf(lines));
  // The choice rests on lines, not on historyText, which is built through RecoveryText even when
  // there are no items.
  return KeepRecovery(files.history, lines.empty() ? nullptr : &historyText, error);
}

}  // namespace varnex
