// Arbitrary bytes as the register entry history file: at most 32 items per
// history, none longer than a line, and what is written reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "persist/history_file.h"
#include "persist/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnex;
  const EntryHistories h =
      HistoriesFromText(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& list : h) {
    if (list.size() > static_cast<std::size_t>(kHistoryFileItems)) std::abort();
    for (const std::string& item : list)
      if (item.size() > 255 * 4 + 4 || item.find_first_of("\r\n") != std::string::npos)
        std::abort();
  }
  std::string text;
  for (const std::string& line : HistoryFileLines(h)) text += line + "\r\n";
  if (HistoriesFromText(text) != h) std::abort();
  return 0;
}
