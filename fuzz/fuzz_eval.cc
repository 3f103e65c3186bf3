// Arbitrary bytes through the entry-line evaluator and the number entry
// parser, in both angle modes. Beyond crashes it checks that no result that
// counts as valid is a NaN or an infinity.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/units.h"
#include "eval/entryparse.h"
#include "eval/evaluator.h"

namespace {

using namespace varnex;

const Cell* Registers() {
  static Cell regs[kRegisterCount];
  static bool filled = false;
  if (!filled) {
    for (int i = 0; i < kRegisterCount; ++i) {
      regs[i].Re = i * 1.5L - 100;
      regs[i].Im = -i;
      regs[i].ImValid = i % 2 == 0;
      regs[i].Kind = i % 4;
    }
    regs[299].Re = 1E4900L;
    regs[299].Im = 1E4900L;
    filled = true;
  }
  return regs;
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void Run(std::string_view text, Ext angleFactor) {
  const EvalContext ctx{angleFactor, 2.5L, Registers()};
  const EvalResult r = EvalExpression(text, ctx);
  Check(r.message.size() <= 255);
  if (r.message.empty()) {
    Check(IsFinite(r.value));
    Check(r.kind == 1 || r.kind == 2);
  } else {
    Check(r.value == 0);
    Check(r.kind == 0 || r.kind == 9 || r.kind == 10);
  }

  Cell c = CellInit();
  ParseEntry(text, c, ctx);
  Check(!c.ReValid || IsFinite(c.Re));
  Check(!c.ImValid || IsFinite(c.Im));

  bool ok = false;
  const Ext v = EvalPlain(text, ok, ctx);
  Check(ok && IsFinite(v));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Run(text, DegToRad);
  Run(text, 1);
  return 0;
}
