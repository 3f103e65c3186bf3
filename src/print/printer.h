// Printing: the print panel of the main window, the commands PRINT, ^Ploop, ^P
// and oP, and the three kinds of print into the collector: TOS with a legend,
// a register range from the two edits, and a register range from the stack.
#pragma once

#include <cstdint>
#include <string>

#include "engine/calculator.h"
#include "print/collector.h"

namespace varnex {

enum class PrintMode { Off, CtrlP, Loop, Regs };  // off^P, ^P, loop, regs

constexpr int kPrintWidth = 39;

// One collector line: the cell in the record's format right-aligned in 39
// columns (no kind tag), a blank, the record's name; cut to 255 bytes on a
// whole character.
std::string PrintLine(const Cell& cell, const RegSTyp& rec, const NumLocale& loc);

// A number typed into an edit, read as IntScan reads it, except that a number
// too long for 32 bits saturates instead of wrapping round into range.
int32_t ScanEditNumber(const std::string& text);

class Printer {
 public:
  // Registers the print commands and the panel and collector controls, and
  // fills the engine's print hooks.
  explicit Printer(Calculator& c);
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  PrintCollector collector;  // Form3

  // The panel; the component names are the fields' names.
  const PrintMode& mode = mode_;  // PRINTradiogroup, set through SetMode
  std::string PRINTfromregEdit = "from";
  std::string PRINTuntilregEdit = "until";
  int fromCursor = 0, untilCursor = 0;  // caret positions set on entering the edits
  int32_t PrintFrom = 0, PrintUntil = 0;
  int32_t pformat = fmtG;  // RBPpformat: RBGeneral .. RBCurrency
  std::string EditDezimals = "17";
  std::string FditDecimals = "2";
  bool PWIN3checkbox = false;

  // Each true when it dropped cells from the stack (the caller refreshes).
  bool PrintTos();
  void PrintRegRange();
  bool PrintLoop();

  Outcome PRINT1buttonClick();
  Outcome PloopbuttonClick();
  Outcome PSTRGPbuttonClick();
  Outcome PSTRG0buttonClick();
  void PWIN3checkboxChange(bool on);
  void PRINTfromregEditEnter();
  void PRINTfromregEditExit();
  void PRINTuntilregEditEnter();
  void PRINTuntilregEditExit();
  // A click on up-down n (1..4): +1 up, -1 down, from the edit's number,
  // bounded to the up-down's range, written back into its edit.
  void UpDownClick(int n, int delta);
  void SetMode(PrintMode m);

 private:
  PrintMode mode_ = PrintMode::Off;
  void AddCommands();
  void AddPanelControls();
  void ShowCollector();
  void Append(const std::string& line) { collector.AppendPrintLine(line); }
  // The lines of registers from..last; separators before each tenth register
  // after the first when span > 28.
  void AppendRegisters(int32_t from, int32_t last, int32_t span);
  Calculator& c_;

 public:
  // An edit's number, the placeholder counting as 0.
  static int32_t RangeText(const std::string& text);
};

}  // namespace varnex
