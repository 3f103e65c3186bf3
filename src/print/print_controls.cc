// The print commands in the command table and the print panel's controls.
#include "print/printer.h"

namespace varnex {

namespace {

// Builds an edit of the rPrint area from three callbacks: text supplies what is shown, type takes
// the text while it is being typed, and edit takes it when the edit is left. The callbacks passed
// in this file capture the Printer or pointers to its fields, so the Printer must outlive the
// controls.
Control Edit(const char* name, const char* hint, std::function<std::string()> text,
             std::function<void(const std::string&)> type,
             std::function<void(const std::string&)> edit) {
  Control c = EditControl(name, rPrint);
  c.hint = hint;
  c.text = std::move(text);
  c.type = std::move(type);
  c.edit = std::move(edit);
  return c;
}

// What a digits-only edit lets through of a typed text.
std::string DigitsOnly(const std::string& t) {
  // Other characters are dropped, not refused: "1a2" becomes "12", and a text without digits
  // becomes empty. The digits are single bytes, so the cut at kMaxText cannot split a character.
  std::string d;
  for (char ch : t)
    if (ch >= '0' && ch <= '9') d += ch;
  return Utf8LeftBytes(d, kMaxText);
}

}  // namespace

// The handlers keep this, so the Printer must stay at one address while the commands exist.
void Printer::AddCommands() {
  // The register loop changes the stack, so only it takes the backup.
  c_.AddCommand({.component = "PRINT1button",
                 .group = 1,
                 .caption = "PRINT",
                 .handler = [this](Calculator&, Sender) { return PRINT1buttonClick(); },
                 .panel = "Panel8",
                 .hint = "print TOS, or the register range of the regs or loop mode",
                 .backup = true,
                 .backupWhen = [this] { return mode == PrintMode::Loop; }});
  // This only switches the mode. The printing is done by the hooks that the Printer constructor
  // fills, which test for CtrlP.
  c_.AddCommand({.component = "PSTRGPbutton",
                 .group = 1,
                 .caption = "^P",
                 .handler = [this](Calculator&, Sender) { return PSTRGPbuttonClick(); },
                 .panel = "CommandRow",
                 .hint = "print every result from now on"});
  // Goes back to Off from whatever mode is set, so it also ends loop and regs.
  c_.AddCommand({.component = "PSTRG0button",
                 .group = 1,
                 .caption = "oP",
                 .handler = [this](Calculator&, Sender) { return PSTRG0buttonClick(); },
                 .panel = "CommandRow",
                 .hint = "stop printing every result"});
  // The collector shows even when the click is only recorded.
  c_.AddCommand({.component = "Ploopbutton",
                 .group = 1,
                 .caption = "^Ploop",
                 .handler = [this](Calculator&, Sender) { return PloopbuttonClick(); },
                 .panel = "CommandRow",
                 .hint = "print registers TOS to NOS-1 and drop both",
                 .backup = true,
                 .before =
                     [this](Calculator&) {
                       collector.visible = true;
                       c_.MarkDirty(rPrint);
                     }});
}

void Printer::AddPanelControls() {
  struct ModeRadio {
    const char* name;
    const char* caption;
    const char* hint;
    PrintMode mode;
  };
  for (const ModeRadio& r :
       {ModeRadio{"PRINToffRadiobutton", "off^P", "PRINT prints TOS", PrintMode::Off},
        ModeRadio{"PRINTradio1", "^P", "every result is printed", PrintMode::CtrlP},
        ModeRadio{"PRNloopradiobutton", "loop", "PRINT prints registers TOS to NOS-1",
                  PrintMode::Loop},
        ModeRadio{"PRINTregisterRange", "regs", "PRINT prints the registers from..until",
                  PrintMode::Regs}}) {
    // The lambdas outlive the loop and its temporary list, so they keep a copy of the mode and not
    // the reference r.
    const PrintMode m = r.mode;
    // A button is checked by comparing with the current mode, so a mode changed by ^P, oP or a
    // finished loop shows without further work. Selecting goes through SetMode, which also
    // switches the echo.
    c_.controls.Add(RadioControl(
        r.name, r.caption, "PRINTradiogroup", r.hint, [this, m] { return mode == m; },
        [this, m] { SetMode(m); }));
  }

  struct FormatRadio {
    const char* name;
    const char* caption;
    const char* hint;
    int32_t format;
  };
  for (const FormatRadio& r :
       {FormatRadio{"RBGeneral", "G", "print format: general", fmtG},
        FormatRadio{"RBExponent", "E", "print format: exponent", fmtE},
        FormatRadio{"RBFixed", "f", "print format: fixed decimals", fmtF},
        FormatRadio{"RBNumber", "#", "print format: fixed decimals with thousands separators",
                    fmtNumber},
        FormatRadio{"RBCurrency", "\xE2\x82\xAC", "print format: currency", fmtCurrency}}) {
    const int32_t f = r.format;
    // pformat applies to prints of TOS only. Register prints take the format from each register's
    // own settings.
    c_.controls.Add(RadioControl(
        r.name, r.caption, "RBPpformat", r.hint, [this, f] { return pformat == f; },
        [this, f] {
          pformat = f;
          c_.MarkDirty(rModes);
        }));
  }

  // The range edits: typing changes only the text; leaving reads it.
  c_.controls.Add(Edit(
      "PRINTfromregEdit", "first register of the regs range", [this] { return PRINTfromregEdit; },
      [this](const std::string& t) {
        PRINTfromregEdit = Utf8LeftBytes(t, kMaxText);
        c_.MarkDirty(rPrint);
      },
      [this](const std::string& t) {
        // Leaving replays the whole visit: Enter reads the old text and sets the caret, the new
        // text takes its place, and Exit turns that into PrintFrom and the stored form. The range
        // is not checked here: 500 becomes PrintFrom 500, and PrintRegRange then refuses it.
        PRINTfromregEditEnter();
        PRINTfromregEdit = Utf8LeftBytes(t, kMaxText);
        PRINTfromregEditExit();
      }));
  c_.controls.Add(Edit(
      "PRINTuntilregEdit", "last register of the regs range", [this] { return PRINTuntilregEdit; },
      [this](const std::string& t) {
        PRINTuntilregEdit = Utf8LeftBytes(t, kMaxText);
        c_.MarkDirty(rPrint);
      },
      [this](const std::string& t) {
        // The same replay for the upper bound, which ends in PrintUntil.
        PRINTuntilregEditEnter();
        PRINTuntilregEdit = Utf8LeftBytes(t, kMaxText);
        PRINTuntilregEditExit();
      }));
  struct DigitsEdit {
    const char* name;
    const char* hint;
    std::string* field;
  };
  for (const DigitsEdit& d :
       {DigitsEdit{"EditDezimals", "precision of a TOS print (2..17)", &EditDezimals},
        DigitsEdit{"FditDecimals", "digits of a TOS print (2..15)", &FditDecimals}}) {
    // A pointer to the Printer's own field is kept, since d is gone after the loop.
    std::string* field = d.field;
    // Filtering digits a second time changes nothing, so one function serves both typing and
    // leaving. The ranges named in the hints bound the arrows only: a typed 99 stays 99.
    auto set = [this, field](const std::string& t) {
      *field = DigitsOnly(t);
      c_.MarkDirty(rPrint);
    };
    c_.controls.Add(Edit(
        d.name, d.hint, [field] { return *field; }, set, set));
  }

  // The order must match the bounds table in UpDownClick, because both are indexed by n - 1.
  const std::string* bound[] = {&PRINTfromregEdit, &PRINTuntilregEdit, &EditDezimals,
                                &FditDecimals};
  for (int n = 1; n <= 4; ++n) {
    Control u = UpDownControl("UpDown" + std::to_string(n), rPrint);
    // The number shown is read from the edit on each call, so an up-down has no counter of its own
    // that could differ from the typed text. The lambda captures the pointer, not the local array.
    u.text = [field = bound[n - 1]] { return TrimBlanks(IntText7(RangeText(*field))); };
    u.step = [this, n](int delta) { UpDownClick(n, delta); };
    c_.controls.Add(std::move(u));
  }

  Control box = CheckBoxControl("PWIN3checkbox", rModes);
  box.hint = "show the print collector window";
  box.text = [] { return std::string("print window"); };
  box.checked = [this] { return PWIN3checkbox; };
  // Going through PWIN3checkboxChange keeps the checkbox and the collector's visible flag equal.
  box.setChecked = [this](bool on) { PWIN3checkboxChange(on); };
  c_.controls.Add(std::move(box));
}

}  // namespace varnex
