// The entry line: how numbers reach the stack.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "core/complex_math.h"
#include "engine/calculator.h"
#include "eval/entryparse.h"

namespace varnex {

namespace {

// RESTORE exchanges stack and backup outside the recording and the backup;
// the entry line keeps the frame of its own (its backup and two refreshes).
Outcome RESTOREbuttonClick(Calculator& c, Sender) {
  c.stack.StackRestore();
  return Outcome::Changed();
}
Outcome ENTRYbuttonClick(Calculator& c, Sender) {
  c.EntryConfirm(false);
  return Outcome::Ended();
}
Outcome ENTRYpolbuttonClick(Calculator& c, Sender) {
  c.EntryConfirm(true);
  return Outcome::Ended();
}
Outcome CLRENTYbuttonClick(Calculator& c, Sender) {
  c.SetEntryText("");
  return Outcome::Ended();
}

// A text that is a cell reference alone ("E12", "K5"): its value is always 0,
// so for a caption it counts as a text that does not evaluate.
bool CellReferenceAlone(std::string_view t) {
  if (t.size() < 2 || !((t[0] >= 'A' && t[0] <= 'Z') || (t[0] >= 'a' && t[0] <= 'z'))) return false;
  return std::all_of(t.begin() + 1, t.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// UpperAZ(a) == UpperAZ(b), without making either.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  const auto up = [](char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return up(x) == up(y); });
}

}  // namespace

void AddEntryCommands(Calculator& c) {
  c.AddCommand({"RESTOREbutton", 1, "RESTORE STACK", nullptr, Shown::Always, false,
                RESTOREbuttonClick, "Entry",
                "exchange the stack with its state before the last command"});
  c.AddCommand({"ENTRYbutton", 1, "ENTER", nullptr, Shown::Always, false, ENTRYbuttonClick, "Entry",
                "evaluate the entry line and push it"});
  // The echo is marked first: the push that follows prints it.
  c.AddCommand({.component = "ENTRYpolbutton",
                .group = 1,
                .caption = "E-pol",
                .records = false,
                .handler = ENTRYpolbuttonClick,
                .panel = "Entry",
                .hint = "push the entry line as a vector: length j angle",
                .echo = Echo::First,
                .asks = true});
  c.AddCommand({.component = "CLRENTYbutton",
                .group = 1,
                .caption = "CLR",
                .handler = CLRENTYbuttonClick,
                .panel = "Entry",
                .hint = "clear the entry line"});

  Control box = ComboBoxControl("ENTRYComboBox", rEntry);
  box.text = [&c] { return c.EntryText; };
  box.lines = [&c] { return c.EntryHistory; };
  box.type = [&c](const std::string& t) { c.SetEntryText(t); };
  // Enter in the box hands the focus to ENTER, where the next Enter confirms;
  // with "one Enter" it confirms at once.
  box.edit = [&c](const std::string& t) {
    c.SetEntryText(t);
    if (c.ONEENTERcheckbox) {
      c.EntryConfirm(false);
    } else {
      c.host.Focus("ENTRYbutton");
    }
  };
  // Keys typed in the box itself: Enter as above, Backspace, characters.
  box.key = [&c](char k) {
    if (k == '\r') {
      c.controls.Find("ENTRYComboBox")->edit(c.EntryText);
      return true;
    }
    if (k == '\b') {
      c.BKbuttonOnClick();
      return true;
    }
    if (k == '\x1b') {
      c.SetEntryText("");
      return true;
    }
    if (static_cast<unsigned char>(k) < 0x20) return false;
    c.SetEntryText(c.EntryText + k);
    return true;
  };
  box.select = [&c](int i) {
    if (i >= 0 && i < static_cast<int>(c.EntryHistory.size())) c.SetEntryText(c.EntryHistory[i]);
  };
  c.controls.Add(std::move(box));
}

void Calculator::SetEntryText(const std::string& text) {
  // A text of no more bytes than the line holds characters is kept whole, in
  // the line's own buffer.
  if (text.size() <= kEntryMaxChars) {
    EntryText.assign(text);
  } else {
    EntryText = Utf8Left(text, kEntryMaxChars);
  }
  MarkDirty(rEntry);
}

const Command* Calculator::FindTypedCommand(const std::string& text) const {
  if (const Command* row = FindCommand(text)) return row;
  for (const AsciiName& a : kAsciiNames)
    if (text == a.name) return FindCommand(a.caption);
  return nullptr;
}

bool Calculator::EntryConfirm(bool polar) {
  if (hooks.entryConfirmBegin) hooks.entryConfirmBegin();
  if (EntryText == kEntryPlaceholder) {
    SetEntryText("");
    return true;
  }
  std::string text = TrimBlanks(EntryText);
  if (text.size() > kMaxText) text = Utf8Left(text, kMaxText);
  if (text.empty()) return true;
  if (hooks.scriptEntryConfirm && hooks.scriptEntryConfirm(text)) return true;

  Cell c = CellInit();
  std::string why;
  const bool whole = ParseEntry(text, c, Eval(), &why);
  if (!whole || CellReferenceAlone(text)) {
    // A command's caption typed out (or its ASCII name) runs that command as
    // its button would, recording included. The line is emptied first: ENTER
    // typed as a word must not confirm itself again.
    if (const Command* row = FindTypedCommand(text)) {
      SetEntryText("");
      Run(*row);
      return true;
    }
  }
  // A text understood only in part is refused before it is recorded: it
  // would push a value other than the one typed.
  const bool partly = !whole && c.ReValid;
  if (!partly && hooks.recordNumber && hooks.recordNumber(text)) {
    SetEntryText("");
    return true;
  }
  if (!whole) {
    ShowError("Entry?");
    erHint_ = std::move(why);
    return false;
  }
  StackBackup();
  if (!c.ImValid) {
    c.Kind = kindOdim;
  } else if (!polar) {
    c.Kind = kindKart;
  } else {
    c.Kind = angleMode == AngleMode::Deg ? kindDeg : angleMode == AngleMode::Pi ? kindPi : kindOdim;
    if (c.Re <= 0) {
      host.Message("0 or negative vector");
      // -r at phi is r at phi + 180 degrees.
      c.Re = -c.Re;
      c.Im = TurnedAngle(c.Im, c.Kind == kindDeg);
    }
  }
  stack.PushValue(c);
  LastEntry = c.Re;
  StackRefresh();
  if (hooks.entryPushed) hooks.entryPushed(text);
  ENTRYComboBoxPut(text);
  if (hooks.entryConfirmEnd) hooks.entryConfirmEnd();
  StackRefresh();
  return true;
}

void Calculator::ENTRYComboBoxPut(const std::string& text) {
  const std::string* items = EntryHistory.data();
  if (&text >= items && &text < items + EntryHistory.size()) {
    ENTRYComboBoxPut(std::string(text));  // an item of the list itself moves below
    return;
  }
  // The placeholder goes, an item equal but for case is replaced, and the text
  // goes first. The replaced item, or at the limit the one that falls off,
  // takes the text into its own buffer: no string is allocated or copied whole.
  const std::string_view placeholder = kEntryPlaceholder;
  std::erase_if(entryHistory_, [&](const std::string& item) { return item == placeholder; });
  const auto first = entryHistory_.begin();
  auto reuse = std::find_if(first, entryHistory_.end(),
                            [&](const std::string& item) { return SameIgnoringCase(item, text); });
  if (reuse != entryHistory_.end()) {
    // Further equal items can only come from a list read back from a file.
    const auto rest =
        std::remove_if(std::next(reuse), entryHistory_.end(),
                       [&](const std::string& i) { return SameIgnoringCase(i, text); });
    entryHistory_.erase(rest, entryHistory_.end());
  } else if (entryHistory_.size() >= static_cast<std::size_t>(kEntryHistoryMax)) {
    entryHistory_.resize(kEntryHistoryMax);
    reuse = std::prev(entryHistory_.end());
  } else {
    entryHistory_.insert(first, text);
    SetEntryText("");
    return;
  }
  std::string kept = std::move(*reuse);
  kept.assign(text);
  std::move_backward(first, reuse, std::next(reuse));
  *first = std::move(kept);
  SetEntryText("");
}

bool Calculator::KeyToEntry(char key) {
  if (key == '\r' || key == '\n') {
    EntryConfirm(false);
    return true;
  }
  if (key == '\x1b') {
    SetEntryText("");
    return true;
  }
  const char up = (key >= 'a' && key <= 'z') ? static_cast<char>(key - 'a' + 'A') : key;
  const bool takes = (up >= '0' && up <= '9') || (up >= 'A' && up <= 'Z') ||
                     std::string_view("()*+,-./;").find(up) != std::string_view::npos;
  if (!takes) return false;
  SetEntryText(EntryText + key);
  host.Focus("ENTRYComboBox");
  return false;
}

void Calculator::VersionOnClick() {
  SetEntryText(DownloadAddress);
  host.Focus("ENTRYComboBox");
}

void Calculator::StackViewClick(int line) {
  stackViewSelected_ = (line >= 0 && line < kStackSize) ? line : -1;
  if (StackViewSelected == 0 || StackViewSelected == 1) {
    label2_ = stackViewSelected_ == 0 ? "this is TOS" : "this is NOS";
    stackViewHint_ = true;
  } else {
    label2_.clear();
    stackViewHint_ = false;
  }
  MarkDirty(rLabels | rStack);
}

void Calculator::StackViewOnDblClick(int line) {
  host.Focus("ENTRYComboBox");
  if (line < 0 || line >= kStackSize) return;
  const Cell& cell = IstkdispCheckbutton ? stack.IStack[line] : stack.DataStack[line];
  SetEntryText(CellEntryText(cell, numFormat.NumFormat, locale));
}

}  // namespace varnex
