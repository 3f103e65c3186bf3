// A calculator with its printer, and helpers for the print panel.
#pragma once

#include <string>
#include <vector>

#include "print/printer.h"
#include "support/calc_fixture.h"

namespace varnex {

class PrintTest : public CalcTest {
 protected:
  Printer& printer() { return app.printer; }
  PrintCollector& collector() { return app.printer.collector; }
  const std::vector<std::string>& Memo() { return collector().Lines(); }
  void Edit(const std::string& component, const std::string& text) {
    Control* c = calc.controls.Find(component);
    ASSERT_NE(c, nullptr) << component;
    c->edit(text);
  }
  void SetReg(int n, Ext v, int32_t format = fmtG, uint8_t precision = 17, uint8_t digits = 4,
              const std::string& name = "") {
    Cell c = CellInit();
    c.Re = v;
    calc.regs.SetCell(n, c);
    calc.regs.SetProps(n, RegSTyp{format, precision, digits, name});
  }
  // A register's line as a range print writes it.
  std::string RegLine(int n) {
    return PrintLine(calc.regs.RegCells[n], calc.regs.RegProps[n], calc.locale);
  }
};

inline std::string Blanks(std::size_t n) { return std::string(n, ' '); }
// Text right-aligned in the 39 columns of a print line, then the legend.
inline std::string Line39(const std::string& number, const std::string& legend) {
  return Blanks(39 - number.size()) + number + " " + legend;
}

}  // namespace varnex
