// A calculator on a fake host, with helpers to enter values and press buttons.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "support/fake_host.h"

namespace varnex {

class CalcTest : public ::testing::Test {
 protected:
  CalcTest() : app(host), calc(app.calc) {}

  // Types the text into the entry line and presses ENTER.
  void Enter(const std::string& text) {
    calc.SetEntryText(text);
    calc.EntryConfirm(false);
  }
  // Clicks the command button that shows this caption.
  void Press(const std::string& caption) {
    const Command* c = calc.FindCommand(caption);
    ASSERT_NE(c, nullptr) << "no command " << caption;
    calc.Run(*c);
  }
  // Clicks any button by component name.
  void Click(const std::string& component) {
    Control* c = calc.controls.Find(component);
    ASSERT_NE(c, nullptr) << "no control " << component;
    ASSERT_TRUE(c->click) << component << " cannot be clicked";
    c->click();
  }
  void Set(const std::string& component, bool on) {
    Control* c = calc.controls.Find(component);
    ASSERT_NE(c, nullptr) << "no control " << component;
    c->setChecked(on);
  }
  const Cell& Slot(int k) { return calc.stack.DataStack[k]; }
  Ext Re(int k) { return calc.stack.DataStack[k].Re; }
  int32_t Depth() { return calc.stack.StackDepth; }
  // Pushes a cell directly, as an entry would.
  void Push(const Cell& c) {
    calc.stack.StackPush();
    calc.stack.SetCell(0, c);
  }
  void PushReal(Ext v) {
    Cell c = CellInit();
    c.Re = v;
    Push(c);
  }
  static Cell Complex(Ext re, Ext im, int32_t kind = kindKart) {
    Cell c = CellInit();
    c.Re = re;
    c.Im = im;
    c.ImValid = true;
    c.Kind = kind;
    return c;
  }

  FakeHost host;
  App app;
  Calculator& calc;
};

}  // namespace varnex
