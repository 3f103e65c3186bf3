// The registry keeps what each kind of control needs in view.
#include <string>
#include <vector>

#include "support/calc_fixture.h"

namespace varnex {

namespace {

using ControlRegistryTest = CalcTest;

TEST_F(ControlRegistryTest, EveryControlOfTheWholeCalculatorHasWhatItsKindNeeds) {
  EXPECT_EQ(calc.controls.Faults(), std::vector<std::string>{});
}

TEST_F(ControlRegistryTest, AControlLackingAMemberIsKeptAndListed) {
  ControlRegistry r;
  Control button;
  button.name = "B";
  button.kind = ControlKind::Button;
  button.text = [] { return std::string("b"); };
  Control& kept = r.Add(button);
  // Add hands back a reference to the stored element, not to the local button, so Find has to
  // yield that same address.
  EXPECT_EQ(&kept, r.Find("B"));
  Control radio;
  radio.name = "R";
  radio.kind = ControlKind::RadioButton;
  r.Add(radio);
  // The kind is left at its default here. A name and a text are enough for it, even a text that
  // returns an empty string, so no fault is listed.
  Control label;
  label.name = "L";
  label.text = [] { return std::string(); };
  r.Add(label);
  EXPECT_EQ(r.Faults(), (std::vector<std::string>{"B lacks click", "R lacks group"}));
}

}  // namespace

}  // namespace varnex
