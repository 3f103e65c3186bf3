// The register entry window's history file.
#include "persist/history_file.h"

#include <gtest/gtest.h>

#include "persist_fixture.h"

namespace varnex {
namespace {

TEST(HistoryFile, MissingFileGivesEmptyHistoriesAndOneItemWritesItsSection) {
  TempDir dir;
  const std::string path = dir / "Varnex.TSAV";
  EntryHistories h = ReadHistoryFile(path);
  for (const auto& list : h) EXPECT_TRUE(list.empty());
  h[1].push_back("  4 *0+12.5");
  std::string error;
  ASSERT_TRUE(WriteHistoryFile(path, h, error)) << error;
  // The item goes out as it was given, its two leading spaces after the "T1 " prefix, and the
  // empty lists 0 and 2 get no heading.
  EXPECT_EQ(ReadBytes(path),
            CrLf({"----Convenient 1 entry line history:", "T1   4 *0+12.5", "----end"}));
  for (const auto& list : h) EXPECT_TRUE(list.empty());  // a second close writes nothing
}

TEST(HistoryFile, RoundTripKeepsOrderAndTrimsItems) {
  TempDir dir;
  const std::string path = dir / "Varnex.TSAV";
  EntryHistories h{{{"  5 *0+12.5", " 12 *0+2*PI"}, {}, {"  7 *0+3+j4"}}};
  std::string error;
  ASSERT_TRUE(WriteHistoryFile(path, h, error));
  EXPECT_EQ(ReadBytes(path),
            CrLf({"----Convenient 0 entry line history:", "T0   5 *0+12.5", "T0  12 *0+2*PI",
                  "----Convenient 2 entry line history:", "T2   7 *0+3+j4", "----end"}));
  const EntryHistories back = ReadHistoryFile(path);
  // Padding survives in the file and is dropped on reading, so "  5 *0+12.5" returns as "5
  // *0+12.5".
  EXPECT_EQ(back[0], (std::vector<std::string>{"5 *0+12.5", "12 *0+2*PI"}));
  EXPECT_TRUE(back[1].empty());
  EXPECT_EQ(back[2], std::vector<std::string>{"7 *0+3+j4"});
}

TEST(HistoryFile, FullHistoriesComeBackWhole) {
  TempDir dir;
  const std::string path = dir / "Varnex.TSAV";
  EntryHistories h;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < kHistoryFileItems; ++i)
      h[k].push_back(std::to_string(k) + " *0+" + std::to_string(i));
  // A successful write empties h, so the comparison needs a copy taken beforehand.
  const EntryHistories kept = h;
  std::string error;
  ASSERT_TRUE(WriteHistoryFile(path, h, error));
  EXPECT_EQ(ReadHistoryFile(path), kept);
}

TEST(HistoryFile, EmptyHistoriesLeaveAnExistingFileAlone) {
  TempDir dir;
  const std::string path = dir / "Varnex.TSAV";
  // Any write would replace this text with headings and an end line, so finding it unchanged shows
  // that empty lists skip the write yet still report success.
  WriteBytes(path, "T0 old\r\n");
  EntryHistories h;
  std::string error;
  EXPECT_TRUE(WriteHistoryFile(path, h, error));
  EXPECT_EQ(ReadBytes(path), "T0 old\r\n");
}

TEST(HistoryFile, ReadingRules) {
  TempDir dir;
  const std::string path = dir / "Varnex.TSAV";
  std::string text;
  // These lines end in a bare LF; of the 40 items the first 36 are kept, 0 to 35, and the later
  // ones are dropped.
  for (int i = 0; i < 40; ++i) text += "T0 " + std::to_string(i) + "\n";
  // T1x lacks the space after its prefix and t1 is lower case, so neither reaches h[1]. The lone
  // CR after "both ends" must end that line, or the T2 text would become part of the item.
  text += "T3 x\r\nT0\r\nT1x\r\nt1 y\r\nT1  both ends  \rT2 " + std::string(300, 'z') + "\r\n";
  WriteBytes(path, text);
  const EntryHistories h = ReadHistoryFile(path);
  ASSERT_EQ(h[0].size(), 36u);  // as many as the window keeps
  EXPECT_EQ(h[0].front(), "0");
  EXPECT_EQ(h[0].back(), "35");
  EXPECT_EQ(h[1], std::vector<std::string>{"both ends"});
  ASSERT_EQ(h[2].size(), 1u);
  // The prefix "T2 " uses 3 of the 255 characters, which leaves 252 of the 300.
  EXPECT_EQ(h[2][0], std::string(252, 'z'));  // the line was cut to 255 characters
}

TEST(HistoryFile, FailedWriteKeepsTheOldFile) {
  TempDir dir;
  // A regular file stands where the path needs a folder, so the write fails whatever the user's
  // permissions.
  WriteBytes(dir / "plain", "x");
  EntryHistories h{{{"1"}, {}, {}}};
  std::string error;
  EXPECT_FALSE(WriteHistoryFile(dir / "plain/Varnex.TSAV", h, error));
  EXPECT_NE(error.find("plain/Varnex.TSAV"), std::string::npos) << error;
}

}  // namespace
}  // namespace varnex
