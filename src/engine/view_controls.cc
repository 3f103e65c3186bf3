// The display format of the stack and register views, and the "one Enter"
// box of the entry line, bound by name.
#include <algorithm>

#include "engine/calculator.h"

namespace varnex {

void Calculator::AddViewControls() {
  Control format = ComboBoxControl("VIEWFORMATcombobox", rModes);
  format.hint = "how the stack and register views show numbers";
  format.text = [this] { return std::string(kViewFormatNames[static_cast<int>(view.format)]); };
  format.lines = [] {
    return std::vector<std::string>(std::begin(kViewFormatNames), std::end(kViewFormatNames));
  };
  format.selected = [this] { return static_cast<int>(view.format); };
  format.select = [this](int k) {
    if (k >= 0 && k < kViewFormatCount) SetViewFormat(static_cast<ViewFormat>(k));
  };
  // A format typed by its name ("ENG").
  format.edit = [this](const std::string& name) {
    if (const auto f = ViewFormatNamed(name)) SetViewFormat(*f);
  };
  controls.Add(std::move(format));

  // G and the bases have no count of digits.
  auto counted = [this] {
    return view.format == ViewFormat::ENG || view.format == ViewFormat::SCI ||
           view.format == ViewFormat::FIX;
  };
  Control digits = EditControl("VIEWDIGITSedit", rModes);
  digits.hint = "significant digits (ENG, SCI) or decimals (FIX) of the views";
  digits.text = [this] { return std::to_string(view.Digits()); };
  digits.edit = [this](const std::string& t) { SetViewDigits(IntegerIn(t)); };
  digits.type = digits.edit;
  digits.enabled = counted;
  controls.Add(std::move(digits));

  Control updown = UpDownControl("VIEWDIGITSupdown", rModes);
  updown.text = [this] { return std::to_string(view.Digits()); };
  updown.step = [this](int delta) { SetViewDigits(view.Digits() + delta); };
  updown.enabled = counted;
  controls.Add(std::move(updown));

  controls.Add(CheckBoxControl("ONEENTERcheckbox", "one Enter",
                               "Enter in the entry line pushes the value at once", &oneEnter_,
                               *this));
}

}  // namespace varnex
