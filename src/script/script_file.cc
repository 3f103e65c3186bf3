#include "script/script_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "core/atomic_file.h"
#include "core/file_read.h"
#include "core/numtext.h"

namespace varnex {

namespace {

// The three serial digits of a line.
int32_t Serial(int32_t n) { return std::clamp<int32_t>(n, 0, kSerialFileMax); }
// COMPINDEX, of any count of digits, without overflow: beyond the counter's
// range it is the largest count, below 0 it is 0.
int32_t Counter(std::string_view text) { return std::max(0, IntegerIn(text)); }

// Bytes kept of a file line: its key, a line's 255 bytes, and room to end the
// last character whole.
constexpr std::size_t kLineBudget = 3 + kScriptLineBytes + 4;

std::string Reason(const char* what, const std::string& path, const std::string& why) {
  return Utf8LeftBytes(std::string(what) + " " + path + ": " + why, kScriptLineBytes);
}

void AppendLine(std::string& text, std::string_view key, std::string_view body) {
  text += key;
  for (char ch : body) text += (ch == '\r' || ch == '\n') ? ' ' : ch;
  text += "\r\n";
}

// A temporary file beside the target, flushed and renamed over it: a reader
// finds the old file or the new one whole. On failure no temporary remains.
ScriptWrite ReplaceFile(const std::string& path, std::string_view bytes) {
  ScriptWrite r;
  r.written = WriteFileAtomic(path, bytes, r.error);
  if (!r.written) r.error = Utf8LeftBytes(r.error, kScriptLineBytes);
  return r;
}

// Splits the file into lines as they arrive, each kept to kLineBudget bytes.
class Lines {
 public:
  explicit Lines(ScriptRead& out) : out_(out) {}
  void Feed(std::string_view bytes) {
    for (char ch : bytes) {
      // The CR has already ended this line. The flag outlives a call of Feed, so a CR LF pair
      // split between two blocks still counts as one line end.
      if (ch == '\n' && afterCr_) {
        afterCr_ = false;
        continue;
      }
      afterCr_ = ch == '\r';
      if (ch == '\r' || ch == '\n') {
        Take();
        continue;
      }
      // Set even when the byte is dropped for length, so that End still takes a last line that has
      // no line end.
      inLine_ = true;
      if (line_.size() < kLineBudget) line_.push_back(ch);
    }
  }
  void End() {
    if (inLine_) Take();
  }

 private:
  void Take() {
    // Beyond the limit the file is refused: the lines are only counted.
    if (static_cast<std::size_t>(out_.fileLines) > kScriptFileLinesMax) return;
    ++out_.fileLines;
    const std::string_view l = line_;
    const std::string_view key = l.substr(0, 3);
    if (key == "WB ") {
      if (out_.wordHistory.size() < kWordHistoryMax)
        out_.wordHistory.push_back(Utf8LeftBytes(l.substr(3), kScriptLineBytes));
    } else if (key == "SL ") {
      std::string t = Utf8LeftBytes(l.substr(3), kScriptLineBytes);
      // Control and call lines end in their serial: " (###)".
      if (t.size() >= 10 && (t[9] == '-' || t[9] == '*'))
        out_.serialCounter = std::max(out_.serialCounter,
                                      Serial(IntScan(std::string_view(t).substr(t.size() - 4, 3))));
      out_.lines.push_back(std::move(t));
      out_.serialAfterLastLine = out_.serialCounter;
    } else if (key == "COM") {
      const std::string_view rest = l.size() > 10 ? l.substr(10) : std::string_view();
      out_.serialCounter = std::max(out_.serialCounter, Counter(rest));
    }
    line_.clear();
    inLine_ = false;
  }

  ScriptRead& out_;
  std::string line_;
  bool inLine_ = false, afterCr_ = false;
};

// Starts from an empty result, so lines gathered before a read error do not reach the caller.
ScriptRead Outcome(ScriptRead::Status status, std::string error = {}) {
  ScriptRead r;
  r.status = status;
  r.error = std::move(error);
  return r;
}

}  // namespace

std::string VsavPath(const std::string& chosen) {
  const std::size_t slash = chosen.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = chosen.rfind('.');
  std::string path = chosen;
  // A dot before the last slash belongs to a folder: "/a.b/run" has its dot at 2 and its name at
  // 5, so nothing is erased and the result is "/a.b/run.VSAV".
  if (dot != std::string::npos && dot >= nameStart) path.erase(dot);
  return path + ".VSAV";
}

std::string ScriptFileText(const std::vector<std::string>& lines, int32_t serialCounter,
                           const std::vector<std::string>& wordHistory) {
  std::size_t size = 20;
  for (const std::string& l : lines) size += l.size() + 5;
  for (const std::string& w : wordHistory) size += w.size() + 5;
  std::string text;
  text.reserve(size);
  for (const std::string& l : lines) AppendLine(text, "SL ", l);
  AppendLine(text, "COMPINDEX=", IntText7Whole(serialCounter));
  for (const std::string& w : wordHistory) AppendLine(text, "WB ", w);
  return text;
}

ScriptWrite WriteScriptFile(const std::string& path, const std::vector<std::string>& lines,
                            int32_t serialCounter, const std::vector<std::string>& wordHistory) {
  if (lines.size() <= 4) return {};
  return ReplaceFile(path, ScriptFileText(lines, serialCounter, wordHistory));
}

bool ScriptHoldsRecordedLine(const std::vector<std::string>& lines) {
  if (lines.size() > 3) return true;
  for (const std::string& l : lines) {
    // The first nine bytes are the mode prefix. A line with nothing after them gives an empty
    // body, which matches none of the three texts and so counts as recorded.
    const std::string_view body = l.size() > 9 ? std::string_view(l).substr(9) : "";
    if (body != ">START" && body != ">END" && body != ".noop") return true;
  }
  return false;
}

ScriptWrite WriteScriptFileAtClose(const std::string& path, const std::vector<std::string>& lines,
                                   int32_t serialCounter,
                                   const std::vector<std::string>& wordHistory) {
  if (!ScriptHoldsRecordedLine(lines)) return {};
  return ReplaceFile(path, ScriptFileText(lines, serialCounter, wordHistory));
}

ScriptRead ScriptFromText(std::string_view bytes) {
  ScriptRead r;
  try {
    Lines lines(r);
    lines.Feed(bytes);
    lines.End();
  } catch (const std::bad_alloc&) {
    return Outcome(ScriptRead::Failed, std::strerror(ENOMEM));
  }
  if (static_cast<std::size_t>(r.fileLines) > kScriptFileLinesMax)
    return Outcome(ScriptRead::Failed,
                   "more than " + std::to_string(kScriptFileLinesMax) + " lines");
  if (r.fileLines <= 1) return Outcome(ScriptRead::Ignored);
  r.status = ScriptRead::Loaded;
  return r;
}

ScriptRead ReadScriptFile(const std::string& path) {
  // A folder, a pipe or a device is no script file, and a script is held
  // whole: its size is bounded.
  const FileBytes f = ReadWholeFile(path, kFileBytesMax);
  if (f.status != FileBytes::Read)
    return Outcome(ScriptRead::Failed, Reason("cannot read", path, f.why));
  ScriptRead r = ScriptFromText(f.bytes);
  if (r.status == ScriptRead::Failed) r.error = Reason("cannot read", path, r.error);
  return r;
}

}  // namespace varnex
