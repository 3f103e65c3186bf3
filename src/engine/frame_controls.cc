// The controls of the stack, the modes and the script status, bound by name.
#include <algorithm>

#include "core/version.h"
#include "engine/calculator.h"

namespace varnex {

namespace {

// Registers the labels, stack view, check boxes and radio buttons of the main window. Control
// state is not stored in the controls: their closures read a Calculator field or call a method
// whenever asked, so a value changed elsewhere shows at the next read. Setters go the other way,
// writing a field and marking its region dirty, or calling a method such as SetAngleMode. The
// closures keep this or a raw field pointer, so the Calculator must stay at its address for as
// long as the controls are used.
Control Label(const char* name, std::function<std::string()> text,
              std::function<bool()> red = nullptr) {
  Control c = LabelControl(name, rLabels);
  c.text = std::move(text);
  c.red = std::move(red);
  return c;
}

}  // namespace

// Wraps the two-argument overload around a bool that the caller owns. Both closures share the
// field pointer, and the caption is kept as a pointer too, so both must outlive the control; a
// string literal does. The setter marks only rModes: a box whose state shows in another region
// needs a setter of its own.
Control CheckBoxControl(const char* name, const char* caption, const char* hint, bool* field,
                        Calculator& calc) {
  Control c = CheckBoxControl(name, rModes);
  c.hint = hint;
  c.text = [caption] { return std::string(caption); };
  c.checked = [field] { return *field; };
  c.setChecked = [field, &calc](bool on) {
    *field = on;
    calc.MarkDirty(rModes);
  };
  return c;
}

void Calculator::AddFrameControls() {
  // A message stands out in the warning colour.
  controls.Add(Label(
      "ERlabel", [this] { return ERlabel; },
      [this] { return ERlabel.find_first_not_of(' ') != std::string::npos; }));
  Control hint = Label("ERhintlabel", [this] { return ERhintlabel; });
  hint.hint = "why the entry line refused its text; the next successful action empties it";
  controls.Add(std::move(hint));
  Control depth = Label(
      "STKDEPlabel", [this] { return STKDEPlabel(); }, [this] { return STKDEPlabelRed; });
  depth.hint = "stack depth: the cells in use; red beyond 28";
  controls.Add(std::move(depth));
  Control idepth = Label(
      "ISTACKlabel", [this] { return ISTACKlabel(); }, [this] { return ISTACKlabelRed; });
  idepth.hint = "I-stack depth: the cells in use; red beyond 28";
  controls.Add(std::move(idepth));
  controls.Add(Label("Label2", [this] { return Label2(); }));
  Control version = Label("Version", [] { return std::string("Ver ") + kVersion; });
  version.click = [this] { VersionOnClick(); };
  controls.Add(std::move(version));
  controls.Add(Label("ERRlabel", [] { return std::string("ok"); }));

  Control view = ListBoxControl("StackView", rStack);
  view.lines = [this] { return StackViewLines(); };
  view.lineRange = [this](int first, int last) {
    std::vector<std::string> out;
    for (int k = std::max(first, 0); k <= last && k < kStackSize; ++k)
      out.push_back(StackViewLine(k));
    return out;
  };
  view.alt = [this] { return StackViewAltColour(); };
  view.selected = [this] { return StackViewSelected; };
  view.select = [this](int line) { StackViewClick(line); };
  // Selecting comes first, so the line copied into the entry line is also the marked one. Outside
  // the stack, the click clears the selection and the second call only moves the focus.
  view.dblclick = [this](int line) {
    StackViewClick(line);
    StackViewOnDblClick(line);
  };
  controls.Add(std::move(view));

  // The "I" box switches the view at the next refresh.
  controls.Add(CheckBoxControl("IstkdispCheckbutton", "I", "the stack view shows the I-stack",
                               &istkdisp_, *this));
  controls.Add(CheckBoxControl("JCheckbox", "j", "j mode: commands work on complex values",
                               &modes_.j, *this));
  controls.Add(CheckBoxControl("STOREDROPCheckBox", "move",
                               "! and +! drop the stored value (else it stays)", &modes_.store,
                               *this));
  controls.Add(CheckBoxControl("DROPAFTERcheckbox", "drop after", "drop TOS after it is printed",
                               &modes_.dropAfter, *this));
  controls.Add(CheckBoxControl("VERSALIAcheckbox", "a-z", "the keyboard types small letters",
                               &versalia_, *this));
  controls.Add(CheckBoxControl(
      "DOTcheckbox", ".", "the keyboard's decimal key types a point (else a comma)", &dot_, *this));
  // Replaces the setter installed just above, because the key's caption must follow the box: on
  // gives ".", off gives ",". That is why rCaptions is marked besides rModes. The box was moved
  // into controls, so it has to be found again by the same name.
  controls.Find("DOTcheckbox")->setChecked = [this](bool on) {
    dot_ = on;
    dotCaption_.assign(1, on ? '.' : ',');
    MarkDirty(rModes | rCaptions);
  };

  struct AngleRadio {
    const char* name;
    const char* caption;
    const char* hint;
    AngleMode mode;
  };
  for (const AngleRadio& r :
       {AngleRadio{"DEGradiobutton", "\xC2\xB0", "angles in degrees", AngleMode::Deg},
        AngleRadio{"PIradiobutton", "\xCF\x80", "angles in radians", AngleMode::Pi},
        AngleRadio{"HyperRadiobutton", "h", "hyperbolic functions on the trigonometric keys",
                   AngleMode::Hyper}}) {
    // Copied out because r refers to an array that ends with the loop, while the closures live on.
    // The hint and names are literals and may be kept as pointers.
    const AngleMode mode = r.mode;
    controls.Add(RadioControl(
        r.name, r.caption, "DEGPIadioGroup", r.hint, [this, mode] { return angleMode == mode; },
        [this, mode] { SetAngleMode(mode); }));
  }
}

void Calculator::AddStatusControls() {
  struct StatusRadio {
    const char* name;
    const char* caption;
    const char* hint;
    ScriptStatus status;
  };
  for (const StatusRadio& r :
       {StatusRadio{"SRGstop", "Stop", "stop the script", ScriptStatus::Stop},
        StatusRadio{"SRG1step", "1 step", "run one script line", ScriptStatus::OneStep},
        StatusRadio{"SRGrun", "run", "run the script", ScriptStatus::Run},
        StatusRadio{"SRGcompile", "compile", "buttons are recorded into the script, not run",
                    ScriptStatus::Compile},
        StatusRadio{"SRGinvito", "in vito", "buttons are recorded and run",
                    ScriptStatus::InVito}}) {
    // A copy for the closures, as with the angle radios. Being checked is a comparison with
    // scriptStatus, so two buttons with different statuses are not checked together.
    const ScriptStatus status = r.status;
    controls.Add(RadioControl(
        r.name, r.caption, "SRGstatus", r.hint, [this, status] { return scriptStatus == status; },
        [this, status] { SetScriptStatus(status); }));
  }
}

}  // namespace varnex
