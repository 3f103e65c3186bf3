// The register entry window's controls by component name. Names that the main
// window uses too (Panel1, UpDown1, Probe ...) carry the window's name in front.
#include <string>

#include "regentry/regentry.h"

namespace varnex {

namespace {

// The region set here suits the window's own controls; a control that must also follow another
// region overwrites it afterwards.
Control Make(const std::string& name, ControlKind kind) {
  Control c;
  c.name = name;
  c.kind = kind;
  c.region = rRegEntry;
  c.form = "Form4";
  return c;
}

// The caption labels of the three lines, spelled as the window has them.
constexpr const char* kCaptionLabels[3] = {"NUNBER1label", "NUMBER2label", "NUMMER3label"};

}  // namespace

// Hands the calculator callbacks that read the fields when called and pass input to the window's
// methods, so the state stays in one place. They capture this, so the window must outlive their
// use.
void RegEntryWindow::AddControls() {
  Control window = Make("Form4", ControlKind::Window);
  // Visibility follows CheckBox1, and F4OnChange marks both regions, so the window belongs to
  // both.
  window.region = rRegEntry | rModes;
  window.text = [] { return std::string(kRegEntryCaption); };
  window.visible = [this] { return CheckBox1; };
  c_.controls.Add(std::move(window));

  for (int k = 0; k < 3; ++k) AddLineControls(k);

  Control bar = Make("FloatFormatBar1", ControlKind::TrackBar);
  bar.text = [this] { return std::to_string(FloatFormatBar1); };
  bar.edit = [this](const std::string& t) { FloatFormatBar1Change(IntScan(t)); };
  bar.hint = "print format of line 0's register: G, E, f, #, currency";
  c_.controls.Add(std::move(bar));
  Control letter = Make("FFLabel1", ControlKind::Label);
  letter.text = [this] { return FFLabel1(); };
  c_.controls.Add(std::move(letter));

  struct Small {
    const char* name;
    std::string* field;
    const char* hint;
  };
  for (const Small& s :
       {Small{"FloatEdit1", &FloatEdit1, "significant digits of a print"},
        Small{"FloatFdit1", &FloatFdit1, "exponent digits or decimals of a print"}}) {
    Control e = Make(s.name, ControlKind::Edit);
    // The pointer is copied because s refers to a table that is gone after the loop, while the
    // callbacks live on.
    std::string* field = s.field;
    e.text = [field] { return *field; };
    e.type = e.edit = [this, field](const std::string& t) {
      *field = DigitsOnly(t, 2);
      c_.MarkDirty(rRegEntry);
    };
    e.hint = s.hint;
    c_.controls.Add(std::move(e));
  }
  // The number selects both the edit and its range in kRanges: 1..3 are the register numbers, 4
  // the precision, 5 the digits.
  for (int u = 1; u <= 5; ++u) AddUpDown(u);

  // A list outside the visible area, kept as the window has it.
  Control probe = Make("Form4.Probe", ControlKind::ListBox);
  probe.lines = [] { return std::vector<std::string>(); };
  probe.visible = [] { return false; };
  c_.controls.Add(std::move(probe));

  Control box = CheckBoxControl("CheckBox1", rModes);
  box.text = [] { return std::string("reg input"); };
  box.hint = "show the register entry window";
  box.checked = [this] { return CheckBox1; };
  box.setChecked = [this](bool on) { F4OnChange(on); };
  c_.controls.Add(std::move(box));
}

void RegEntryWindow::AddLineControls(int k) {
  const std::string n = std::to_string(k + 1);
  Control panel = Make("Form4.Panel" + n, ControlKind::Panel);
  panel.alt = [this, k] { return SkyBlue[k]; };
  panel.colour = [this, k] { return std::string(SkyBlue[k] ? "sky blue" : "light grey"); };
  c_.controls.Add(std::move(panel));

  Control edit = Make("Edit" + n, ControlKind::Edit);
  edit.text = [this, k] { return EditText[k]; };
  edit.type = edit.edit = [this, k](const std::string& t) { ONeditChange(k, t); };
  edit.hint = "register number 0..299";
  c_.controls.Add(std::move(edit));

  Control name = Make("DESCRIPT" + n + "label", ControlKind::Label);
  name.text = [this, k] { return NameLabel[k]; };
  c_.controls.Add(std::move(name));

  Control caption = Make(kCaptionLabels[k], ControlKind::Label);
  caption.text = [] { return std::string("reg"); };
  c_.controls.Add(std::move(caption));

  Control entry = Make("ENTRY" + n + "combobox", ControlKind::ComboBox);
  entry.text = [this, k] { return EntryText[k]; };
  entry.lines = [this, k] { return Histories[k]; };
  entry.type = [this, k](const std::string& t) { ENTRYcomboboxChange(k, t); };
  // Typed and confirmed with CR.
  entry.edit = [this, k](const std::string& t) {
    // An unchanged text skips the change handler but still goes to the store, so CR also works on
    // a value that binding has just shown.
    if (t != EntryText[k]) ENTRYcomboboxChange(k, t);
    StoreEntryLine(k);
  };
  entry.select = [this, k](int i) { ChooseHistoryItem(k, i); };
  entry.key = [this, k](char key) {
    if (key == '\r') {
      StoreEntryLine(k);
      return true;
    }
    // Without the cast, bytes from 0x80 up would be negative where char is signed and be refused
    // as control characters.
    if (static_cast<unsigned char>(key) < 0x20) return false;
    ENTRYcomboboxChange(k, EntryText[k] + key);
    return true;
  };
  entry.hint = "a value or an expression; CR stores it into the register";
  c_.controls.Add(std::move(entry));
}

void RegEntryWindow::AddUpDown(int u) {
  const std::string name = "UpDown" + std::to_string(u);
  // UpDown5 is the only one the main window has no namesake of.
  Control arrows = Make(u == 5 ? name : "Form4." + name, ControlKind::UpDown);
  // Shows the clamped position, which can differ from the edit's text: "0" in FloatEdit1 reads as
  // 1.
  arrows.text = [this, u] { return std::to_string(UpDownPosition(u)); };
  arrows.step = [this, u](int delta) { UpDownStep(u, delta); };
  arrows.click = [this, u] { UpDownStep(u, 1); };
  arrows.edit = [this, u](const std::string& t) { UpDownSet(u, IntScan(t)); };
  c_.controls.Add(std::move(arrows));
}

}  // namespace varnex
