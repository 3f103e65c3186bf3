// The script satellite's buttons, controls and engine hooks, and the fresh
// script it starts with.
#include "script/script_engine.h"

namespace varnex {

namespace {

// Hands the name to the two-argument LabelControl with the rLabels region, then attaches the text
// as a callback, so a label's words are fetched when they are asked for and not fixed at
// registration.
Control LabelControl(const char* name, std::function<std::string()> text, const char* hint = "") {
  Control c = LabelControl(name, rLabels);
  c.text = std::move(text);
  c.hint = hint;
  return c;
}

}  // namespace

// The calculator must outlive this object, because the destructor still calls into it. The button,
// control and hook callbacks made here capture this, so the engine has to stay at one address; the
// deleted copy operations keep that true.
ScriptEngine::ScriptEngine(Calculator& c) : c_(c) {
  // Commands are recorded only while Recording() holds.
  askedIn = 1u << static_cast<unsigned>(ScriptStatus::Compile) |
            1u << static_cast<unsigned>(ScriptStatus::InVito);
  AddButtons();
  AddControls();
  FillHooks();
  // The fresh script: ">START", ".noop", ">END", the cursor on ">END".
  c_.SetScriptStatus(ScriptStatus::Compile);
  // RecordLine runs between the two status changes so that Recording() holds for it. Stop has no
  // bit in askedIn, so the finished engine no longer records.
  RecordLine(".noop");
  c_.SetScriptStatus(ScriptStatus::Stop);
}

ScriptEngine::~ScriptEngine() { c_.PinLabel2(); }

// Replaces the whole script but leaves ScriptCursor alone, so the caller has to set a cursor that
// fits the new line count. The version bump is what tells a run that its compiled form is out of
// date.
void ScriptEngine::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  ++linesVersion_;
}

// Inserts before index at, which must lie in 0 to size; at equal to the size appends. The index is
// not checked and the cursor is not shifted.
void ScriptEngine::InsertLine(int at, std::string text) {
  lines_.insert(lines_.begin() + at, std::move(text));
  ++linesVersion_;
}

// The index is not checked: at must name an existing line.
void ScriptEngine::SetLine(int at, std::string text) {
  lines_[at] = std::move(text);
  ++linesVersion_;
}

void ScriptEngine::AppendLine(std::string text) {
  lines_.push_back(std::move(text));
  ++linesVersion_;
}

void ScriptEngine::EraseLine(int at) {
  lines_.erase(lines_.begin() + at);
  ++linesVersion_;
}

void ScriptEngine::AddButtons() {
  // Only the frame's recording: nothing else happens.
  c_.AddCommand({.component = "NOOPbutton",
                 .group = 1,
                 .caption = "noop",
                 .panel = "CommandRow",
                 .hint = "does nothing: a place holder in scripts"});
  // Registered apart from the table below because its click needs the Sender, which the table's
  // parameterless callbacks do not receive, and because it belongs to group 1 where the table's
  // buttons get group 0.
  c_.AddCommand({"SCOMMENTbutton", 1, "(", nullptr, Shown::Always, false,
                 [this](Calculator&, Sender s) {
                   SCOMMENTbuttonClick(s);
                   return Outcome::Ended();
                 },
                 "CommandRow", "the next confirmed entry becomes a comment line"});

  struct Button {
    const char* component;
    const char* caption;
    std::function<void()> click;
    const char* hint;
    bool refreshes = false;  // the frame refreshes after it
  };
  const Button buttons[] = {
      {"SIFbutton", "if >0",
       [this] {
         // The heads are given in the order their lines belong in the script, opening line first
         // and closing line last.
         Structure({"-IF", "-ELSE", "-ENDIF"});
       },
       "IF ELSE ENDIF: the IF part runs when TOS > 0"},
      {"SWHILEbutton", "while >0",
       [this] {
         Structure({"-WHILE", "-ENDWHILE"});
       },
       "WHILE ENDWHILE: repeats while TOS > 0"},
      {"SREPEATbutton", "repeat",
       [this] {
         Structure({"-REPEAT", "-UNTIL"});
       },
       "REPEAT UNTIL: repeats until TOS > 0"},
      {"LOOPbutton", "do loop",
       [this] {
         Structure({"-DO", "-LOOP"});
       },
       "DO LOOP: from the start on TOS up to the limit on NOS"},
      {"SHALTbutton", "halt", [this] { SHALTbuttonClick(); }, "a line that stops the run"},
      {"SSTARTbutton", ">start", [this] { SSTARTbuttonClick(); }, "cursor behind >START"},
      {"SENDbutton", ">end", [this] { SENDbuttonClick(); }, "cursor on >END"},
      {"SDELLINEbutton", "DelLine", [this] { SDELLINEbuttonClick(); }, "delete the selected line"},
      {"LABELbutton", "Label", [this] { SetPending(">", "WORDcombobox"); },
       "a label named in the word line"},
      {"SJMPbutton", "Jmp", [this] { SetPending("J", "WORDcombobox"); },
       "a jump to the label named in the word line"},
      {"SCALLbutton", "call", [this] { SetPending("W", "WORDcombobox"); },
       "a call of the word named in the word line"},
      {"SSUBbutton", ":word", [this] { SSUBbuttonClick(); },
       "a new word named in the word line, or into an existing one", true},
      {"SCONTSbutton", "#const", [this] { SetPending("#", "WORDcombobox"); },
       "define a constant: its name in the word line, its value in the entry line"},
      {"SCONSTbutton", "const", [this] { SetPending("c", "WORDcombobox"); },
       "use the constant named in the word line"},
      {"SFIXEDVALUEbutton", "fixed", [this] { SetPending("f", "ENTRYComboBox"); },
       "the next confirmed entry becomes a value that does not stop the run"},
      {"SRUNbutton", "run", [this] { SRUNbuttonClick(); }, "run the script from its start"},
      {"SSLOWbutton", "cont", [this] { SSLOWbuttonClick(); }, "go on from the selected line"},
      {"SSTEPbutton", "1 step", [this] { SSTEPbuttonClick(); }, "execute one line"},
      {"SSTOPbutton", "stop", [this] { SSTOPbuttonClick(); }, "stop the run"},
      {"SWRITEFbutton", "write", [this] { SWRITEFbuttonClick(); },
       "write the script to a .VSAV file"},
      {"SREADFbutton", "read", [this] { SREADFbuttonClick(); }, "read a script from a .VSAV file"},
  };
  for (const Button& b : buttons) {
    // Copied because the table is local and gone once this method returns, while the command keeps
    // its handler; a reference to b would dangle.
    auto click = b.click;
    const bool refreshes = b.refreshes;
    c_.AddCommand({b.component, 0, b.caption, nullptr, Shown::Always, false,
                   [click, refreshes](Calculator&, Sender) {
                     click();
                     // Of the table's rows only ":word" sets refreshes, so the other buttons end
                     // with Ended() and their click methods must mark whatever needs repainting.
                     return refreshes ? Outcome::Changed() : Outcome::Ended();
                   },
                   "Panel5", b.hint});
  }
}

void ScriptEngine::AddControls() {
  Control list = ListBoxControl("SCRIPTlistbox", rScript);
  list.lines = [this] { return ScriptLines; };
  list.lineRange = [this](int first, int last) {
    std::vector<std::string> out;
    for (int i = std::max(first, 0); i <= last && i < static_cast<int>(ScriptLines.size()); ++i)
      out.push_back(ScriptLines[i]);
    return out;
  };
  list.selected = [this] { return ScriptCursor; };
  // Goes through SelectLine instead of assigning ScriptCursor, so that the click rule is applied
  // as well.
  list.select = [this](int n) { SelectLine(n); };
  c_.controls.Add(std::move(list));

  Control word = ComboBoxControl("WORDcombobox", rScript);
  word.text = [this] { return WordText; };
  word.lines = [this] { return WordHistory; };
  word.type = [this](const std::string& t) { SetWordText(t); };
  // An edit counts as typing the text and then pressing Enter, whereas the type callback above
  // only changes the text.
  word.edit = [this](const std::string& t) {
    SetWordText(t);
    WORDcomboboxKeydown('\r');
  };
  word.select = [this](int i) {
    // An index outside the history, such as -1 for no selection, leaves the word line as it is.
    if (i >= 0 && i < static_cast<int>(WordHistory.size())) SetWordText(WordHistory[i]);
  };
  word.key = [this](char k) { return WordKey(k); };
  c_.controls.Add(std::move(word));

  c_.controls.Add(
      CheckBoxControl("SLOWcheckbox", "slow", "run one line every two seconds", &SLOWcheckbox, c_));
  c_.controls.Add(CheckBoxControl("FASTcheckbox", "fast",
                                  "run at full speed; the window still answers, Escape stops",
                                  &FASTcheckbox, c_));

  c_.controls.Add(LabelControl(
      "SLINENOlabel", [this] { return SLINENOlabel(); }, "the selected script line's number"));
  c_.controls.Add(LabelControl(
      "SCALLlabel", [this] { return SCALLlabel(); }, "the line a jump or call on it goes to"));
  Control from = LabelControl("FROMlabel", [this] { return FROMlabel(); });
  // LineInfo() is called for its effect before the flag is read: during a run the line info is
  // composed lazily, so the flag could otherwise belong to an earlier cursor line.
  from.colour = [this] {
    LineInfo();
    return std::string(FROMlabelHot ? "hot light" : "normal");
  };
  c_.controls.Add(std::move(from));
  Control to = LabelControl("TOlabel", [this] { return TOlabel(); });
  to.colour = [this] {
    LineInfo();
    return std::string(TOlabelHot ? "hot light" : "normal");
  };
  c_.controls.Add(std::move(to));
  c_.controls.Add(LabelControl("ForthTypLabel", [this] { return ForthTypLabel(); }));
  c_.controls.Add(LabelControl(
      "CompIXlabel", [this] { return CompIXlabel; },
      "the serial number the next control structure gets"));
  c_.controls.Add(LabelControl("LABELACTIONlabel", [this] { return LABELACTIONlabel; }));
  c_.controls.Add(LabelControl(
      "Label3", [this] { return Label3(); }, "script lines executed since the last run"));
  c_.controls.Add(LabelControl("SCRIPTFNlabel", [this] { return ScriptFileName; }));

  // Enter inside the entry line records a waiting comment instead of moving on.
  if (varnex::Control* box = c_.controls.Find("ENTRYComboBox")) {
    // The earlier handler is saved by value before box->edit is overwritten; the new handler falls
    // back to it when no comment is waiting. It may be empty, hence the test before the call.
    auto plain = box->edit;
    box->edit = [this, plain](const std::string& t) {
      if (!CommentPending) {
        if (plain) plain(t);
        return;
      }
      // The text is stored first and then read back, so EntryEnterKey gets the entry as the
      // calculator holds it and not the raw t.
      c_.SetEntryText(t);
      EntryEnterKey(c_.EntryText);
    };
  }
}

void ScriptEngine::FillHooks() {
  Calculator::Hooks& h = c_.hooks;
  c_.SetRecorder(this);
  h.entryConfirmBegin = [this] {
    LABELACTIONlabel = PendingAction;
    c_.MarkDirty(rLabels);
  };
  h.scriptEntryConfirm = [this](const std::string& t) { return ScriptEntryConfirm(t); };
  h.recordNumber = [this](const std::string& t) { return RecordNumber(t); };
  // After a confirmed entry in "1 step" or "run" the cursor moves on one line, but never past the
  // last: with 4 lines a cursor of 2 becomes 3, and 3 stays. No selection (-1) stays too. The size
  // is cast to int before subtracting, so an empty list gives -1 and not a huge unsigned value.
  h.entryConfirmEnd = [this] {
    const ScriptStatus s = c_.scriptStatus;
    if ((s == ScriptStatus::OneStep || s == ScriptStatus::Run) && ScriptCursor >= 0 &&
        ScriptCursor < static_cast<int>(ScriptLines.size()) - 1) {
      ++ScriptCursor;
      Changed();
      ShowLineInfo();
    }
  };
  h.escapeKey = [this] { return EscapeStopsRun(); };
  // The capture takes the hook installed earlier before this assignment replaces it, which chains
  // the two: other timer names go to the earlier hook, or give false when there was none. Reading
  // h.tickTimer inside the body instead would make the hook call itself.
  h.tickTimer = [this, other = h.tickTimer](const std::string& name) {
    if (name != "IdleTimer1") return other && other(name);
    IdleTimer1Timer();
    return true;
  };
}

}  // namespace varnex
