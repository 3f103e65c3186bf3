// The word line: lines that carry a name are finished here, after the name
// has been checked against the script.
#include <algorithm>

#include "script/script_engine.h"
#include "script/script_file.h"

namespace varnex {

namespace {

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

void ScriptEngine::SetWordText(const std::string& text) {
  // Upper case comes first because ValidName accepts no lower-case letters; the text is then cut
  // to its limit.
  WordText = Utf8Left(UpperAZ(text), kWordMaxChars);
  c_.MarkDirty(rScript);
}

bool ScriptEngine::WordKey(char key) {
  // The keydown handler runs before the key is applied, so the placeholder is gone before the
  // first character is added, and Enter acts on the text as it stands.
  WORDcomboboxKeydown(key);
  if (key == '\b') {
    if (!WordText.empty()) {
      // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to its first
      // byte and removes the whole character.
      std::size_t cut = WordText.size() - 1;
      while (cut > 0 && (static_cast<unsigned char>(WordText[cut]) & 0xC0) == 0x80) --cut;
      WordText.erase(cut);
      c_.MarkDirty(rScript);
    }
  } else if (static_cast<unsigned char>(key) >= 0x20) {
    SetWordText(WordText + key);
  }
  return key == '\r' || key == '\b' || static_cast<unsigned char>(key) >= 0x20;
}

// Enter completes the action chosen earlier, selected by the first character of PendingAction. An
// invalid name or a refusal returns with PendingAction still set, so the user can correct the name
// and press Enter again.
void ScriptEngine::WORDcomboboxKeydown(char key) {
  if (WordText == "WORDCOMBOBOX") SetWordText("");
  if (key != '\r' || PendingAction.empty()) return;
  if (!ValidName(WordText)) return;
  c_.SetError("");
  c_.MarkDirty(rLabels | rScript);
  const std::string name = TrimBlanks(WordText);
  const char action = PendingAction[0];

  if (action == '>') {
    // START needs its own test because FindLine returns 0 for a match on the first line, the same
    // as for a miss.
    if (name == "START") {
      c_.SetError("label \">START\" exists, line    1");
      return;
    }
    const auto [n, s] = FindLine(">" + name);
    if (n > 0) {
      c_.SetError("label " + Quoted(name) + " exists, line" + IntText7(n + 1) + " in " + s);
      return;
    }
    WORDComboBoxPut(name);
    RecordLine(">" + name);
    PendingAction.clear();
  } else if (action == '#') {
    c_.host.Focus("ENTRYComboBox");
    c_.SetEntryText("");
    // The name stays in WordText and the action becomes "k", so the constant is not recorded yet
    // at this point.
    PendingAction = "k";
  } else if (action == 'c') {
    if (FindLine("#" + name).first > 0) RecordLine("c" + name);
    PendingAction.clear();
  } else if (action == 'W') {
    const auto [c, i] = EnclosingSection();
    const auto [n, s] = FindLine(":" + name);
    // Equal sections mean that the cursor stands inside the very word being called.
    if (n > 0 && c == s) {
      c_.SetError("call " + Quoted(name) + " is recursive in word " + s + " line " +
                  IntText7(n + 1));
      return;
    }
    if (n <= 0) {
      c_.SetError(Quoted(name) + " not found in " + s);
      return;
    }
    // This is a caution and not a refusal: the call is still recorded. With the cursor in a word
    // opened at index 10, calling one at index 20 triggers it.
    if (n > i && c != ">START")
      c_.SetError("be careful to call later word \":" + name + "\" from " + c);
    WORDComboBoxPut(name);
    // The serial advances after the checks, so a refused call uses up no number.
    SerialCounter = NextSerial(SerialCounter);
    RecordLine("*" + name + " (" + SerialText(SerialCounter) + ")");
    PendingAction.clear();
  } else if (action == ':') {
    const int n = FindLine(":" + name).first;
    if (n > 0) {
      ScriptCursor = n + 1;
    } else {
      WORDComboBoxPut(name);
      // This first line keeps the new ':' line from directly following a ';' line, where FindLine
      // would clear its section.
      AppendLine(kTenBlanks);
      AppendLine(std::string(kPrefixLen, ' ') + ":" + name);
      AppendLine(std::string(kPrefixLen, ' ') + ";" + name);
    }
    PendingAction.clear();
    Changed();
    ShowLineInfo();
  } else if (action == 'J') {
    const auto [c, i] = EnclosingSection();
    const auto [n, s] = FindLine(">" + name);
    if (n <= 0) {
      c_.ShowError(Quoted(name) + " not found in " + s);
      return;
    }
    // A jump must stay within the section that holds the cursor; a label elsewhere is refused.
    if (s != c) {
      c_.SetError("label " + Quoted(name) + " is in word " + s + " line" + IntText7(n + 1));
      return;
    }
    if (ScriptCursor > n)
      c_.SetError("caution, label " + Quoted(name) + " is before JMP, DEAD LOOP!");
    WORDComboBoxPut(name);
    RecordLine("JMP " + name);
    PendingAction.clear();
  }
}

void ScriptEngine::WORDComboBoxPut(const std::string& name) {
  std::erase(WordHistory, std::string(kEntryPlaceholder));
  const std::string key = UpperAZ(name);
  const auto before = WordHistory.size();
  // name must not refer to an item of WordHistory, because matching items are erased before it is
  // inserted.
  std::erase_if(WordHistory, [&](const std::string& item) { return UpperAZ(item) == key; });
  const bool matched = WordHistory.size() != before;
  WordHistory.insert(WordHistory.begin(), name);
  // If an older entry was removed, the list has not grown, so trimming is needed just for a new
  // name.
  if (!matched && WordHistory.size() > kWordHistoryMax) WordHistory.resize(kWordHistoryMax);
  SetWordText("");
}

}  // namespace varnex
