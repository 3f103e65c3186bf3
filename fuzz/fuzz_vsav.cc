// Arbitrary bytes as a script file. Beyond crashes it checks what the script
// side relies on: every line and name within 255 bytes and free of line ends,
// at most 36 names, and that what was read writes and reads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "script/script_file.h"

namespace {

using namespace varnex;

const std::string& TempPath() {
  // In memory where the system offers it: a disk would make each run wait.
  static const std::string path = [] {
    const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/fuzz_vsav_" + std::to_string(::getpid()) + ".VSAV";
  }();
  return path;
}

bool Store(const std::string& path, const void* bytes, std::size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

bool OneLine(const std::string& text) {
  return text.size() <= kScriptLineBytes && text.find_first_of("\r\n") == std::string::npos;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

void ReadAndCheck(const std::string& path, const uint8_t* data, std::size_t size) {
  if (!Store(path, data, size)) return;
  const ScriptRead r = ReadScriptFile(path);
  Check(r.status != ScriptRead::Failed);
  if (r.status == ScriptRead::Ignored) {
    Check(r.lines.empty() && r.wordHistory.empty() && r.error.empty());
    return;
  }
  Check(r.fileLines >= 2);
  Check(r.wordHistory.size() <= kWordHistoryMax);
  Check(r.serialCounter >= 0);
  for (const std::string& l : r.lines) Check(OneLine(l));
  for (const std::string& w : r.wordHistory) Check(OneLine(w));

  // What was read writes and reads back the same.
  const std::string text = ScriptFileText(r.lines, r.serialCounter, r.wordHistory);
  if (!Store(path, text.data(), text.size())) return;
  const ScriptRead back = ReadScriptFile(path);
  if (r.lines.empty() && r.wordHistory.empty()) {
    Check(back.status == ScriptRead::Ignored);  // the COMPINDEX line alone
    return;
  }
  Check(back.status == ScriptRead::Loaded);
  Check(back.lines == r.lines && back.wordHistory == r.wordHistory);
  // The COMPINDEX line holds seven digits; the serial texts use the last three.
  if (r.serialCounter < 10000000) Check(back.serialCounter == r.serialCounter);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  ReadAndCheck(TempPath(), data, size);
  ::unlink(TempPath().c_str());
  return 0;
}
