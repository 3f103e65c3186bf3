// The state file: stacks, I-stack, registers with their settings and names,
// the entry history and the script file's name, as lines of text that begin
// with a three-character key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_read.h"
#include "engine/calculator.h"

namespace varnex {

// Every line is cut to this many characters when read.
constexpr std::size_t kStateLineMax = 255;
// A state file is read only up to this size (a full one is under 150 kB).
constexpr std::size_t kStateBytesMax = kDataFileBytesMax;
// Lines that the file view keeps of the file read at start (a sound file has
// about 700; the reader itself walks every line).
constexpr std::size_t kProbeMax = 1000;

// A cell as the file stores it: 17 significant digits in E format, then for a
// complex cell "+j" and the imaginary part, "d" or "p" for a polar one.
std::string CellSaveText(const Cell& c, const NumLocale& loc);

// Parses a stored cell text into out, starting from CellInit. hKind is the
// Kind that an "h" suffix stands for; -1 where no "h" is allowed. False (out
// holds what was parsed, not to be taken) when the real part does not evaluate
// or a part is not a finite number.
bool CellFromSaveText(std::string_view rest, int32_t hKind, const EvalContext& ctx, Cell& out);

// The file's lines, in their fixed order. scriptFileName is null when the
// script holds no line (then no "SF " line is written).
std::vector<std::string> StateFileLines(const Calculator& c, const std::string* scriptFileName);

// Reads state lines one by one into the calculator; Finish after the last.
class StateReader {
 public:
  // scriptFileName receives an "SF " line's text; null to ignore it.
  StateReader(Calculator& c, std::string* scriptFileName);
  void Line(std::string_view line);
  void Finish();

 private:
  Calculator& c_;
  std::string* scriptFileName_;
  int st_ = 0, is_ = 0, rv_ = 0, rc_ = 0, eh_ = 0;
};

// Reads a state file's bytes into the calculator. probe (when given)
// receives the first kProbeMax lines as read.
void ReadStateText(Calculator& c, std::string_view bytes, std::string* scriptFileName,
                   std::vector<std::string>* probe);

// Reads the file at path (at most kStateBytesMax bytes) into the calculator.
// A missing, unreadable or refused file changes nothing and returns false.
bool ReadAllFromFile(Calculator& c, const std::string& path, std::string* scriptFileName,
                     std::vector<std::string>* probe);

}  // namespace varnex
