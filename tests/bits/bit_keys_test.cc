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

namespace varnex {
namespace {

class SeriesTest : public ScriptTest {
 protected:
  // The series value nearest to v, and Label2 after it.
  Ext Nearest(const char* series, Ext v) {
    calc.stack.StackClear();
    PushReal(v);
    Press(series);
    EXPECT_EQ(Depth(), 1) << series << " " << static_cast<double>(v);
    return Re(0);
  }
};

TEST_F(SeriesTest, TheNearestValueOnALogScaleWithItsNeighbours) {
  const struct {
    const char* series;
    Ext v;
    Ext nearest;
    const char* label;
  } cases[] = {
      {"E24", 4650, 4700, "E24: 4.3k < 4.7k < 5.1k"},
      {"E12", 4650, 4700, "E12: 3.9k < 4.7k < 5.6k"},
      {"E96", 4650, 4640, "E96: 4.53k < 4.64k < 4.75k"},
      {"E24", 4700, 4700, "E24: 4.3k < 4.7k < 5.1k"},  // a series value stays
      // Decades follow the value, both ways.
      {"E24", 9.6L, 10, "E24: 9.1 < 10 < 11"},
      {"E24", 0.96L, 1, "E24: 910m < 1 < 1.1"},
      {"E24", 1.04L, 1, "E24: 910m < 1 < 1.1"},
      {"E24", 1.06L, 1.1L, "E24: 1 < 1.1 < 1.2"},
      {"E12", 22E-6L, 22E-6L, "E12: 18\xC2\xB5 < 22\xC2\xB5 < 27\xC2\xB5"},
      {"E96", 1E-4800L, 1E-4800L, "E96: 976E-4803 < 1E-4800 < 1.02E-4800"},
      {"E12", 5.2E300L, 5.6E300L, "E12: 4.7E300 < 5.6E300 < 6.8E300"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Nearest(c.series, c.v), c.nearest) << c.series << " " << static_cast<double>(c.v);
    EXPECT_EQ(calc.Label2(), c.label);
  }
  // Around the geometric mean of 4.3k and 4.7k the larger takes the tie.
  const Ext mean = std::sqrt(4300.0L * 4700.0L);
  EXPECT_EQ(Nearest("E24", mean * (1 + 1E-15L)), 4700);
  EXPECT_EQ(Nearest("E24", mean * (1 - 1E-15L)), 4300);
}

TEST_F(SeriesTest, OnlyAPositiveRealValue) {
  for (const Cell& c : {Complex(0, 0, kindOdim), Complex(-5, 0, kindOdim), Complex(3, 4)}) {
    calc.stack.StackClear();
    Cell t = c;
    if (t.Im == 0) t.ImValid = false;
    Push(t);
    Press("E12");
    EXPECT_EQ(calc.ERlabel, "the E-series take a positive real value");
    EXPECT_EQ(Slot(0).Re, t.Re);
  }
  // Typed alone, the captions run the commands: E24 is no cell reference then.
  calc.stack.StackClear();
  Enter("4650");
  Enter("E24");
  EXPECT_EQ(Re(0), 4700);
  EXPECT_EQ(Depth(), 1);
}

TEST_F(SeriesTest, DegreesMinutesSecondsTypeBack) {
  const struct {
    Ext value;
    const char* text;
  } cases[] = {
      {32.299L,
       "32\xC2\xB0"
       "17'56.4\""},
      {-32.299L,
       "-32\xC2\xB0"
       "17'56.4\""},
      {0,
       "0\xC2\xB0"
       "00'00.0\""},
      {10.999999L,
       "11\xC2\xB0"
       "00'00.0\""},  // the rounding carries into degrees
      {359.5L,
       "359\xC2\xB0"
       "30'00.0\""},
  };
  for (const auto& c : cases) {
    calc.stack.StackClear();
    PushReal(c.value);
    Press(">DMS");
    EXPECT_EQ(calc.EntryText, c.text);
    EXPECT_EQ(Depth(), 1);  // the stack stays
    EXPECT_EQ(Re(0), c.value);
    calc.EntryConfirm(false);
    EXPECT_NEAR(static_cast<double>(Re(0)), static_cast<double>(c.value), 0.05 / 3600);
  }
  // In radians the text is in degrees, and types back to radians.
  Set("PIradiobutton", true);
  calc.stack.StackClear();
  PushReal(1);
  Press(">DMS");
  EXPECT_EQ(calc.EntryText,
            "57\xC2\xB0"
            "17'44.8\"");
  calc.EntryConfirm(false);
  EXPECT_NEAR(static_cast<double>(Re(0)), 1, 0.05 / 3600 * 3.14159 / 180);
  calc.stack.StackClear();
  Push(Complex(3, 4));
  Press(">DMS");
  EXPECT_EQ(calc.ERlabel, ">DMS takes a real angle");
}

}  // namespace
}  // namespace varnex
