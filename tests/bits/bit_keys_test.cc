// Bit operations on 64-bit two's-complement integers: results, refusals, and
// that they are commands like any other (recorded, restored, undone).
#include "bits/bit_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "script/script_fixture.h"

namespace varnex {
namespace {

class BitKeysTest : public ScriptTest {};

constexpr Ext kTwo63 = 9223372036854775808.0L;

TEST_F(BitKeysTest, ResultsAreTwosComplementOf64Bits) {
  const struct {
    const char* caption;
    Ext nos, tos, result;
  } cases[] = {
      {"and", 0xFF, 0x0F, 15},   {"or", 0xF0, 0x0F, 255},
      {"xor", 0xFF, 0x0F, 0xF0}, {"and", -1, 0x1234, 0x1234},
      {"<<", 1, 4, 16},          {"<<", 1, 63, -kTwo63},  // the sign bit
      {"<<", 1, 64, 0},                                   // shifted out
      {">>", -1, 1, kTwo63 - 1},                          // logical: a zero comes in
      {">>", 256, 4, 16},        {">>", 5, 100, 0},
  };
  for (const auto& c : cases) {
    calc.stack.StackClear();
    PushReal(c.nos);
    PushReal(c.tos);
    Press(c.caption);
    EXPECT_EQ(Depth(), 1) << c.caption;
    EXPECT_EQ(Re(0), c.result) << c.caption << " " << static_cast<double>(c.nos);
  }
  calc.stack.StackClear();
  PushReal(0);
  Press("not");
  EXPECT_EQ(Re(0), -1);
}

TEST_F(BitKeysTest, WhatIsNoIntegerOf64BitsIsRefusedAndTheStackStays) {
  const char* const kBoth =
      "NOS and TOS must be integers of 64 bits (-2^63..2^63-1, no imaginary part)";
  const struct {
    const char* caption;
    Cell nos, tos;
    const char* message;
  } cases[] = {
      {"and", Complex(1, 0), Complex(3, 4), kBoth},
      {"or", Complex(1.5L, 0, kindOdim), Complex(1, 0, kindOdim), kBoth},
      {"xor", Complex(kTwo63, 0, kindOdim), Complex(1, 0, kindOdim), kBoth},
      {"<<", Complex(1, 0, kindOdim), Complex(-1, 0, kindOdim),
       "a shift by a negative count of bits"},
      {"not", Complex(1, 0, kindOdim), Complex(10, 30, kindDeg),
       "TOS must be an integer of 64 bits (-2^63..2^63-1, no imaginary part)"},
  };
  for (const auto& c : cases) {
    calc.stack.StackClear();
    Cell n = c.nos, t = c.tos;
    if (n.Im == 0) n.ImValid = false;
    Push(n);
    Push(t);
    Press(c.caption);
    EXPECT_EQ(calc.ERlabel, c.message) << c.caption;
    EXPECT_EQ(Depth(), 2) << c.caption;
    EXPECT_EQ(Slot(0).Re, t.Re) << c.caption;
  }
  calc.stack.StackClear();
  PushReal(1);
  PushReal(2);
  calc.SetJCheckbox(true);
  Press("and");
  EXPECT_EQ(Depth(), 2);  // not a j-complex command
}

// Through the controls, as a click reaches them: each is one step of the timeline.
TEST_F(BitKeysTest, RecordedRestoredAndUndoneLikeAnyCommand) {
  auto button = [this](const char* caption) { Click(calc.FindCommand(caption)->component); };
  auto enter = [this](const char* text) {
    calc.SetEntryText(text);
    Click("ENTRYbutton");
  };
  enter("0xFF");
  enter("0x0F");
  button("and");
  EXPECT_EQ(Re(0), 15);
  button("RESTORE STACK");
  EXPECT_EQ(Depth(), 2);
  EXPECT_EQ(Re(0), 15);  // 0x0F back on top
  EXPECT_EQ(Re(1), 255);
  button("RESTORE STACK");  // and the result again
  EXPECT_EQ(Depth(), 1);
  app.timeline.Undo(2);
  EXPECT_EQ(Depth(), 1);
  app.timeline.Undo(1);
  EXPECT_EQ(Depth(), 2);
  Status(ScriptStatus::Compile);
  button("xor");
  button("<<");
  EXPECT_NE(std::find(script.ScriptLines.begin(), script.ScriptLines.end(), P(".xor")),
            script.ScriptLines.end());
  EXPECT_NE(std::find(script.ScriptLines.begin(), script.ScriptLines.end(), P(".<<")),
            script.ScriptLines.end());
}

}  // namespace
}  // namespace varnex
