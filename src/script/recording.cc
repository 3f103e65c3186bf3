// Recording and editing: every button and every confirmed entry inserts its
// line in front of the selected line while a script is being recorded.
#include "script/script_engine.h"

namespace varnex {

namespace {

// Lines are kept to 255 characters, cut on a whole character.
std::string Line(const std::string& prefix, const std::string& text) {
  // The prefix counts toward the limit, so an overlong line loses the end of its text.
  return Utf8Left(prefix + text, kMaxText);
}

}  // namespace

void ScriptEngine::RecordLine(const std::string& text) {
  if (!Recording()) return;
  const std::string prefix = MakePrefix();
  if (ScriptLines.size() < 2) {
    SetLines({prefix + ">START", prefix + ">END"});
    ScriptCursor = 1;
  }
  if (ScriptCursor <= 0) ScriptCursor = 1;
  // A cursor beyond the list (never set so by the editor) records at the end.
  const int last = static_cast<int>(ScriptLines.size()) - 1;
  if (ScriptCursor > last) ScriptCursor = last;
  if (!text.empty()) {
    InsertLine(ScriptCursor, Line(prefix, text));
    ++ScriptCursor;
  }
  Changed();
  ShowLineInfo();
}

// A null sender, as ExecuteLine hands to Execute, writes no line. The caption is the one for the
// current Hyper state, and Resolve later looks commands up by caption.
bool ScriptEngine::RecordCommand(Sender sender) {
  if (!Recording()) return true;
  if (sender) RecordLine(std::string(".") + CaptionOf(*sender, c_.Hyper()));
  return c_.scriptStatus != ScriptStatus::Compile;
}

// The leading blank is the line's kind: on replay ExecuteLine puts such a text into the entry and
// waits there in OneStep.
bool ScriptEngine::RecordNumber(const std::string& text) {
  if (!Recording()) return false;
  RecordLine(" " + text);
  return c_.scriptStatus == ScriptStatus::Compile;
}

// True means the confirmation was used up here. The text is taken from EntryText, not from the
// parameter, and a pending comment goes before a pending action.
bool ScriptEngine::ScriptEntryConfirm(const std::string& text) {
  (void)text;
  const std::string entry = c_.EntryText;
  if (CommentPending) {
    if (Recording()) {
      RecordLine("(" + entry + ")");
      CommentPending = false;
    }
    return true;
  }
  if (PendingAction == "#") {
    c_.host.Focus("WORDcombobox");
    PendingAction.clear();
    return true;
  }
  if (PendingAction == "k") {
    const std::string definition = "#" + WordText + "=" + entry;
    WORDComboBoxPut(WordText);
    c_.ENTRYComboBoxPut(entry);
    const std::string prefix =
        ScriptCursor >= 0 && ScriptCursor < static_cast<int>(ScriptLines.size())
            ? Utf8Left(ScriptLines[ScriptCursor], kPrefixLen)
            : std::string(kPrefixLen, ' ');
    // Resolve searches constants from the last line upward, so a definition appended here
    // overrides an earlier one: after #x=1 and #x=2, x gives 2.
    AppendLine(kTenBlanks);
    AppendLine(Line(prefix, definition));
    PendingAction.clear();
    Changed();
    ShowLineInfo();
    return true;
  }
  if (PendingAction == "f") {
    if (Recording()) {
      RecordLine("f" + entry);
      CommentPending = false;
      c_.SetEntryText("");
      PendingAction.clear();
    }
    return true;
  }
  return false;
}

void ScriptEngine::EntryEnterKey(const std::string& text) {
  RecordLine("(" + text + ")");
  CommentPending = false;
}

void ScriptEngine::Structure(std::initializer_list<const char*> heads) {
  if (!Recording() || ScriptLines.size() <= 1) return;
  SerialCounter = NextSerial(SerialCounter);
  // One serial is shared by all heads of the structure.
  const std::string suffix = " (" + SerialText(SerialCounter) + ")";
  // Recording never inserts in front of line 0: the structure starts at line 1 then.
  const int c = ScriptCursor <= 0 ? 1 : ScriptCursor;
  for (const char* head : heads) RecordLine(head + suffix);
  // RecordLine left the cursor behind the last head. It goes back to just after the first, so the
  // next recorded line lands inside: two heads put in at 5 and 6 leave it at 6, not 7.
  ScriptCursor = c + 1;
  Changed();
  ShowLineInfo();
}

void ScriptEngine::SHALTbuttonClick() {
  if (!Recording() || ScriptLines.size() <= 1) return;
  const int c = ScriptCursor <= 0 ? 1 : ScriptCursor;
  RecordLine("-HALT");
  ScriptCursor = c + 1;
  Changed();
  ShowLineInfo();
}

void ScriptEngine::SSTARTbuttonClick() {
  c_.SetScriptStatus(ScriptStatus::Stop);
  if (ScriptLines.size() < 2) {
    SetLines({std::string(kPrefixLen, ' ') + ">START", std::string(kPrefixLen, ' ') + ">END"});
  }
  ScriptCursor = 1;
  Changed();
  ShowLineInfo();
}

void ScriptEngine::SENDbuttonClick() {
  const ScriptStatus s = c_.scriptStatus;
  // Other states, Compile among them, stay as they are, so recording can go on in front of >END.
  if (s == ScriptStatus::OneStep || s == ScriptStatus::Run || s == ScriptStatus::Stop)
    c_.SetScriptStatus(ScriptStatus::Stop);
  const int found = FindLine(">END").first;
  if (found > 0) ScriptCursor = found;
  Changed();
  ShowLineInfo();
}

void ScriptEngine::SDELLINEbuttonClick() {
  if (!Recording() || ScriptLines.size() < 2) return;
  RecordLine("");
  const int a = ScriptCursor;
  // The last line is kept too. After an erase the cursor rests on the line that followed.
  if (a >= static_cast<int>(ScriptLines.size()) - 1) return;
  EraseLine(a);
  ScriptCursor = a;
  Changed();
  ShowLineInfo();
}

void ScriptEngine::SCOMMENTbuttonClick(Sender) {
  if (!Recording()) return;
  c_.host.Focus("ENTRYComboBox");
  CommentPending = true;
  const bool onComment = ScriptCursor >= 0 && ScriptCursor < static_cast<int>(ScriptLines.size()) &&
                         KindChar(ScriptLines[ScriptCursor]) == '(';
  if (c_.EntryText.empty() && onComment) {
    const std::string_view body = Body(ScriptLines[ScriptCursor]);
    c_.SetEntryText(std::string(body.substr(0, body.find(')'))));
  } else {
    c_.SetEntryText("");
  }
}

// Only one action can wait at a time; a new one replaces it.
void ScriptEngine::SetPending(const char* action, const char* focus) {
  if (!Recording()) return;
  PendingAction = action;
  c_.host.Focus(focus);
  c_.MarkDirty(rLabels);
}

void ScriptEngine::SSUBbuttonClick() { SetPending(":", "WORDcombobox"); }

void ScriptEngine::SelectLine(int n) {
  const int count = static_cast<int>(ScriptLines.size());
  if (n < 0 || n >= count) return;
  const bool changed = n != ScriptCursor;
  ScriptCursor = n;
  Changed();
  // This goes through ScriptStep: in OneStep or Run, picking another line also executes it and may
  // move the cursor before the click is handled.
  if (changed) SCRIPTlistboxbalken(true);
  SCRIPTlistboxClick();
}

void ScriptEngine::SCRIPTlistboxClick() {
  const int count = static_cast<int>(ScriptLines.size());
  if (count <= 1) return;
  if (ScriptCursor >= 0 && ScriptCursor < count - 1 && Recording()) {
    const std::string_view body = Body(ScriptLines[ScriptCursor]);
    // Recording inserts in front of the cursor, so on a heading it moves one down; otherwise new
    // lines would land above the word or >START. The bound on the last line keeps it within the
    // list.
    if (body.starts_with(":") || body.starts_with(">START")) ++ScriptCursor;
  }
  Changed();
  ShowLineInfo();
}

}  // namespace varnex
