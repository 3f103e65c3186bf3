// Table-driven checks of stack commands: a stack before, the modes, one
// command, and the stack, error line and backup expected after it.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "support/calc_fixture.h"

namespace varnex {
namespace cases {

// Cell builders.
inline Cell R(Ext v) {  // a real as entered: kindOdim
  Cell c = CellInit();
  c.Re = v;
  return c;
}
inline Cell RK(Ext v) {  // a real result of kindKart
  Cell c = R(v);
  c.Kind = kindKart;
  return c;
}
inline Cell WithKind(Cell c, int32_t kind) {
  c.Kind = kind;
  return c;
}
inline Cell Complex(Ext re, Ext im, int32_t kind) {
  Cell c = R(re);
  c.Im = im;
  c.ImValid = true;
  c.Kind = kind;
  return c;
}
inline Cell K(Ext re, Ext im) { return Complex(re, im, kindKart); }
inline Cell KO(Ext re, Ext im) { return Complex(re, im, kindOdim); }
inline Cell D(Ext len, Ext deg) { return Complex(len, deg, kindDeg); }
inline Cell P(Ext len, Ext rad) { return Complex(len, rad, kindPi); }
// A cell whose imaginary part is hidden (ImValid false) but still stored.
inline Cell Hidden(Cell c) {
  c.ImValid = false;
  return c;
}

enum class Backup { Taken, Untouched };

struct Modes {
  bool j = false;
  AngleMode angle = AngleMode::Deg;
};
inline Modes J() { return {true, AngleMode::Deg}; }
inline Modes Arc() { return {false, AngleMode::Pi}; }
inline Modes Hyp() { return {false, AngleMode::Hyper}; }

struct Case {
  const char* name;
  std::vector<Cell> before;  // TOS first
  Modes modes;
  const char* command;      // caption as shown in those modes
  std::vector<Cell> after;  // TOS first; empty: the stack stays exactly as before
  const char* error;        // nullptr: the error line is blank
  Backup backup;
  Ext tolerance = 1E-17L;  // relative; absolute for an expected 0
};

inline bool Near(Ext got, Ext want, Ext tolerance) {
  if (want == 0) return std::fabs(got) <= tolerance;
  return std::fabs(got - want) <= tolerance * std::fabs(want);
}

inline bool SameBits(const Cell& a, const Cell& b) {
  return a.Re == b.Re && a.Im == b.Im && a.ReValid == b.ReValid && a.ImValid == b.ImValid &&
         a.Kind == b.Kind;
}

inline std::string Text(Ext v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

inline std::string Show(const Cell& c) {
  return "{Re " + Text(c.Re) + ", Im " + Text(c.Im) + ", ReValid " + std::to_string(c.ReValid) +
         ", ImValid " + std::to_string(c.ImValid) + ", Kind " + std::to_string(c.Kind) + "}";
}

class CommandCases : public CalcTest {
 protected:
  void Check(const Case& k) {
    SCOPED_TRACE(k.name);
    // A fresh engine per case: modes, stack, backup and error line from scratch.
    calc.SetAngleMode(k.modes.angle);
    calc.SetJCheckbox(k.modes.j);
    calc.stack.StackClear();
    for (auto it = k.before.rbegin(); it != k.before.rend(); ++it) Push(*it);
    const CellStack stackBefore = calc.stack.DataStack;
    const int32_t depthBefore = calc.stack.StackDepth;
    // A marker backup shows whether the command took its own.
    Cell marker = R(4242);
    CellStack markers;
    markers.fill(marker);
    calc.stack.SetBackup(markers, 77);
    calc.SetError("        ");

    Press(k.command);

    EXPECT_EQ(calc.ERlabel, k.error ? k.error : "        ");
    if (k.after.empty()) {
      EXPECT_EQ(Depth(), depthBefore);
      for (int i = 0; i < kStackSize; ++i)
        EXPECT_TRUE(SameBits(Slot(i), stackBefore[i]))
            << "slot " << i << " changed: " << Show(Slot(i));
    } else {
      EXPECT_EQ(Depth(), static_cast<int32_t>(k.after.size()));
      for (std::size_t i = 0; i < k.after.size(); ++i) {
        const Cell& got = Slot(static_cast<int>(i));
        const Cell& want = k.after[i];
        EXPECT_TRUE(Near(got.Re, want.Re, k.tolerance) && Near(got.Im, want.Im, k.tolerance) &&
                    got.ReValid == want.ReValid && got.ImValid == want.ImValid &&
                    got.Kind == want.Kind)
            << "slot " << i << ": got " << Show(got) << ", want " << Show(want);
      }
    }
    if (k.backup == Backup::Taken) {
      EXPECT_EQ(calc.stack.BackupDepth(), depthBefore);
      for (int i = 0; i < kStackSize; ++i)
        EXPECT_TRUE(SameBits(calc.stack.BackupStack()[i], stackBefore[i])) << "backup slot " << i;
    } else {
      EXPECT_EQ(calc.stack.BackupDepth(), 77);
      EXPECT_TRUE(SameBits(calc.stack.BackupStack()[0], marker));
    }
  }
  void CheckAll(const std::vector<Case>& table) {
    for (const Case& k : table) Check(k);
  }
};

}  // namespace cases
}  // namespace varnex
