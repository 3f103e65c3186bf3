// "write" and "read": script files through the host's dialogs, and the
// automatic save at close.
#include "script/script_engine.h"
#include "script/script_file.h"

namespace varnex {

namespace {

// The dialogs start in the folder of the current script file, where it has one.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

void ScriptEngine::SWRITEFbuttonClick() {
  if (ScriptLines.size() <= 4) return;
  // Before the first file the name is only a pattern: nothing to propose.
  const std::string name = VsavPath(ScriptFileName);
  const std::optional<std::string> chosen =
      c_.host.SaveFileAs("write script", name.starts_with('*') ? FolderOf(name) : name, ".VSAV");
  if (!chosen) return;
  WriteFile(*chosen);
}

bool ScriptEngine::WriteFile(const std::string& chosen) {
  ScriptFileName = VsavPath(chosen);
  c_.MarkDirty(rLabels);
  const ScriptWrite w = WriteScriptFile(ScriptFileName, ScriptLines, SerialCounter, WordHistory);
  if (!w.error.empty()) {
    c_.SetError(w.error);
    return false;
  }
  return true;
}

void ScriptEngine::SREADFbuttonClick() {
  const std::optional<std::string> chosen = c_.host.OpenFile(FolderOf(ScriptFileName) + "*.VSAV");
  if (chosen) ReadFile(*chosen);
}

bool ScriptEngine::ReadFile(const std::string& chosen) {
  ScriptFileName = VsavPath(chosen);
  c_.MarkDirty(rLabels);
  return Take(ReadScriptFile(ScriptFileName));
}

bool ScriptEngine::RestoreFromText(std::string_view text) { return Take(ScriptFromText(text)); }

std::string ScriptEngine::FileText() const {
  return ScriptFileText(ScriptLines, SerialCounter, WordHistory);
}

bool ScriptEngine::Take(ScriptRead r) {
  if (r.status == ScriptRead::Failed) {
    c_.SetError(r.error);
    return false;
  }
  if (r.status == ScriptRead::Ignored) return true;
  SetLines(std::move(r.lines));
  WordHistory = std::move(r.wordHistory);
  SerialCounter = r.serialCounter;
  if (r.serialAfterLastLine) SerialText(*r.serialAfterLastLine);
  ScriptCursor = ScriptLines.empty() ? -1 : 1;
  Changed();
  ShowLineInfo();
  c_.SetLabel2(IntText7(r.fileLines));
  return true;
}

bool ScriptEngine::SaveAtClose(const std::string& path, std::string& error) {
  const ScriptWrite w = WriteScriptFileAtClose(path, ScriptLines, SerialCounter, WordHistory);
  if (!w.error.empty()) {
    error = w.error;
    return false;
  }
  if (w.written) {
    SetLines({});
    ScriptCursor = -1;
    Changed();
  }
  return true;
}

}  // namespace varnex
