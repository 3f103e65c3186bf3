// Script files (*.VSAV): the script lines, the serial counter and the word-line
// history as plain text. Pure functions on paths; the script satellite owns the
// dialogs, ScriptFileName and the labels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnex {

// The highest serial a script file sets the counter to: the three digits' range.
constexpr int32_t kSerialFileMax = 999;

// Script lines, history entries and cut texts hold at most this many bytes.
constexpr std::size_t kScriptLineBytes = 255;
// The word-line history keeps at most this many names.
constexpr std::size_t kWordHistoryMax = 36;

// The chosen file name with the extension of its last path element replaced
// by (or given) ".VSAV". "write", "read" and the close all go through it.
std::string VsavPath(const std::string& chosen);

// The file text: "SL " + each line, "COMPINDEX=" + IntText7(serialCounter),
// "WB " + each history entry, every line ended by CR LF. A CR or LF inside a
// text becomes a blank, so that every text reads back as one line.
std::string ScriptFileText(const std::vector<std::string>& lines, int32_t serialCounter,
                           const std::vector<std::string>& wordHistory);

// Outcome of a write: nothing to write (too few lines), written, or failed.
struct ScriptWrite {
  bool written = false;
  std::string error;  // empty unless the write failed; then the reason, for ERlabel
};

// "write": writes the file only when the script has more than 4 lines, else
// does nothing and says nothing. Atomic: a failure leaves any old file whole.
ScriptWrite WriteScriptFile(const std::string& path, const std::vector<std::string>& lines,
                            int32_t serialCounter, const std::vector<std::string>& wordHistory);

// True when the script holds a line that the user recorded: more than 3 lines,
// or any line besides ">START", ">END" and ".noop" (the fresh script's lines).
bool ScriptHoldsRecordedLine(const std::vector<std::string>& lines);

// The automatic save at close: writes whenever ScriptHoldsRecordedLine, so a
// script of exactly 4 lines is kept too. The caller empties the script after.
ScriptWrite WriteScriptFileAtClose(const std::string& path, const std::vector<std::string>& lines,
                                   int32_t serialCounter,
                                   const std::vector<std::string>& wordHistory);

// What "read" found in a file.
struct ScriptRead {
  enum Status {
    Loaded,   // replace the script and the history with the fields below
    Ignored,  // a file of one line or none: keep everything, say nothing
    Failed,   // cannot be read: keep everything, show error
  } status = Failed;
  std::string error;
  std::vector<std::string> lines;        // the "SL " texts, each cut to 255 bytes
  int32_t serialCounter = 0;             // the new SerialCounter
  std::vector<std::string> wordHistory;  // the "WB " names, most recent first, at most 36
  int32_t fileLines = 0;                 // Label2 shows IntText7(fileLines) afterwards
  // CompIXlabel shows SerialText of this after reading; nullopt: no "SL " line, unchanged.
  std::optional<int32_t> serialAfterLastLine;
};

// A script file holds at most this many lines (and kFileBytesMax bytes).
constexpr std::size_t kScriptFileLinesMax = 1'000'000;

// Reads a script file: CR, LF and CR LF end a line; lines with another key
// are skipped. Changes nothing itself; on Loaded the caller sets ScriptCursor = 1
// when the script is not empty. A file that is no regular file, or holds more
// than kFileBytesMax bytes or kScriptFileLinesMax lines, fails.
ScriptRead ReadScriptFile(const std::string& path);
// The same for a file's bytes (the reason of a failure names no file).
ScriptRead ScriptFromText(std::string_view bytes);

}  // namespace varnex
