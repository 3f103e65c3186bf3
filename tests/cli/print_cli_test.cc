// The collector through the terminal shell: its lines and its file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/driver.h"

namespace varnex {
namespace {

TEST(CliPrint, ShowsTheMemoAndWritesTheFileChosenWithFile) {
  // The process id in the name keeps runs at the same time out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("varnex_cli_print_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "out.txt").string();
  std::ostringstream out, err;
  CliDriver d(out, err);
  std::istringstream in("2.5\n:type radius\nPRINT\n:show Memo1\n:file " + path +
                        "\n:click WRITETOFILEButton\n:show PRINTFILEnameEdit\n");
  d.Run(in, false);
  const std::string line = std::string(36, ' ') + "2.5 radius";
  // The click adds just the message to the output; the path after it comes from the last :show, so
  // the edit still holds the chosen name.
  EXPECT_EQ(out.str(), line +
                           "\nmessage: Take care with the filename: Varnex overwrites an existing "
                           "file\n" +
                           path + "\n");
  EXPECT_EQ(err.str(), "");
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  // The same line ends in LF on the terminal but in CR LF in the file, hence the comparison of raw
  // bytes.
  EXPECT_EQ(s.str(), line + "\r\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace varnex
