/*
 * Turns the three entry histories into keyed text lines and back. Reading sends each line through
 * HistoryReader, which sorts it by its key; writing builds all lines with HistoryFileLines before
 * the lists are emptied.
 */
#include "persist/history_file.h"

#include <algorithm>

#include "core/file_read.h"
#include "core/numtext.h"
#include "persist/text_file.h"

namespace varnex {

namespace {

constexpr std::size_t kLineMax = 255;
const char* const kHeadings[3] = {
    "----Convenient 0 entry line history:", "----Convenient 1 entry line history:",
    "----Convenient 2 entry line history:"};
const char* const kKeys[3] = {"T0 ", "T1 ", "T2 "};

// Takes one line of the file into its history.
struct HistoryReader {
  EntryHistories h;
  int counts[3] = {0, 0, 0};
  void Line(std::string_view line) {
    for (int k = 0; k < 3; ++k) {
      // Headings, the closing "----end" and other lines without a key match none of the three and
      // are skipped.
      if (line.substr(0, 3) != kKeys[k]) continue;
      // Items past the 36th of a history are dropped; as the newest come first, those are the
      // oldest.
      if (counts[k] < kHistoryFileItems) h[k].push_back(TrimBlanks(line.substr(3)));
      ++counts[k];
    }
  }
};

}  // namespace

EntryHistories ReadHistoryFile(const std::string& path) {
  const FileBytes f = ReadWholeFile(path, kHistoryBytesMax);
  return f.status == FileBytes::Read ? HistoriesFromText(f.bytes) : EntryHistories{};
}

EntryHistories HistoriesFromText(std::string_view bytes) {
  HistoryReader r;
  ForEachLine(bytes, kLineMax, [&](std::string_view line) { r.Line(line); });
  return r.h;
}

std::vector<std::string> HistoryFileLines(const EntryHistories& h) {
  std::vector<std::string> lines;
  for (int k = 0; k < 3; ++k) {
    if (h[k].empty()) continue;
    lines.push_back(kHeadings[k]);
    // The item is a copy, so replacing its line breaks leaves the caller's history as it was.
    for (std::string item : h[k]) {
      // A line break inside an item would start a line of its own.
      std::replace_if(
          item.begin(), item.end(), [](char ch) { return ch == '\r' || ch == '\n'; }, ' ');
      lines.push_back(kKeys[k] + item);
    }
  }
  if (!lines.empty()) lines.push_back("----end");
  return lines;
}

bool WriteHistoryFile(const std::string& path, EntryHistories& h, std::string& error) {
  const std::vector<std::string> lines = HistoryFileLines(h);
  // The lines are already built, so the lists can be emptied here; a second call then finds no
  // lines and returns true without writing.
  for (auto& list : h) list.clear();
  if (lines.empty()) return true;
  return WriteFileAtomic(path, JoinCrLf(lines), error);
}

}  // namespace varnex
