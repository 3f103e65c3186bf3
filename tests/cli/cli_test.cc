/*
 * Runs short action texts through CliDriver in memory and compares its two output streams with
 * exact expected text, so spacing and line ends count. Requested values are expected on the first
 * stream and complaints on the second, and a bad line must not stop the lines after it. One test
 * starts the built program through a shell instead, to check its output and exit codes. The last
 * test checks how sample money texts map to numeric format codes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/driver.h"

namespace varnex {
namespace {

struct Output {
  std::string out, err;
};

// Each call builds its own driver and streams, so text captured by one call cannot leak into the
// next.
Output Drive(const std::string& actions) {
  std::ostringstream out, err;
  CliDriver d(out, err);
  std::istringstream in(actions);
  d.Run(in, false);
  return {out.str(), err.str()};
}

TEST(Cli, ShowsLabelsChecksAndListRanges) {
  Output r = Drive(
      "RESTORE STACK\n:show STKDEPlabel\n:show JCheckbox\n:set JCheckbox on\n:show JCheckbox\n"
      ":show StackView 0 1\n:show RESTOREbutton\n:rem nothing\n");
  // The range 0 1 gives two lines, each padded to 28 characters; the :rem line adds nothing.
  EXPECT_EQ(r.out, "  0 \noff\non\n" + std::string(27, ' ') + "0\n" + std::string(27, ' ') +
                       "0\nRESTORE STACK\n");
  EXPECT_EQ(r.err, "");
}

TEST(Cli, RadioButtonClearsItsGroup) {
  // The actions never touch DEGradiobutton, so its "off" must come from switching the other button
  // on.
  Output r = Drive(":set PIradiobutton on\n:show DEGradiobutton\n:show PIradiobutton\n");
  EXPECT_EQ(r.out, "off\non\n");
}

TEST(Cli, UnknownNamesAndDirectivesGoToStandardError) {
  Output r = Drive(":show NoSuchThing\n:frobnicate\n:set JCheckbox maybe\n:show STKDEPlabel\n");
  EXPECT_EQ(r.out, "  0 \n");
  EXPECT_EQ(r.err,
            "unknown control: NoSuchThing\nunknown directive: :frobnicate\ncannot set JCheckbox "
            "maybe\n");
}

// An action file cannot drive the terminal: control characters are shown
// as \xNN, other bytes (UTF-8 text) as they are.
TEST(Cli, ControlCharactersInEchoedNamesAreShownAsCodes) {
  Output r = Drive(":show \x1B[2J\xC3\xA9\x7F\n:\x1B]0;title\x07\n:tick \x1B[31m\n");
  EXPECT_EQ(r.err,
            "unknown control: \\x1B[2J\xC3\xA9\\x7F\nunknown directive: :\\x1B]0;title\\x07\n"
            "unknown timer: \\x1B[31m\n");
  EXPECT_EQ(Printable("a\tb\x01"), "a\\x09b\\x01");
}

TEST(Cli, TicksNamedTimer) {
  Output r = Drive(":tick IdleTimer2 3\n:tick Nope\n");
  EXPECT_EQ(r.err, "unknown timer: Nope\n");
}

// The real program: a file of actions, exit codes, standard output only.
std::string Capture(const std::string& cmd, int& status) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // The pipe is read to its end first, so the child cannot block on a full pipe. The result is a
  // wait status, which callers decode with WEXITSTATUS.
  status = pclose(p);
  return out;
}

TEST(CliProgram, RunsActionFileAndFailsOnUnreadableFile) {
  const char* exe = VARNEX_CLI_PATH;
  ASSERT_NE(exe, nullptr);
  const auto dir = std::filesystem::temp_directory_path() / "varnex_cli_test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "actions.txt";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program reads it. CRLF endings must not become part of a name.
  std::ofstream(file) << "RESTORE STACK\r\n:show STKDEPlabel\r\n";
  int status = 0;
  EXPECT_EQ(Capture(std::string(exe) + " " + file.string(), status), "  0 \n");
  EXPECT_EQ(WEXITSTATUS(status), 0);
  Capture(std::string(exe) + " " + (dir / "missing.txt").string() + " 2>/dev/null", status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST(Locale, CurrencyCodesFromSamples) {
  struct Case {
    const char* pos;
    const char* neg;
    const char* sym;
    int p, n;
  } cases[] = {
      {"$1,234.50", "-$1,234.50", "$", 0, 1},
      {"$1,234.50", "($1,234.50)", "$", 0, 0},
      {"1.234,50\xC2\xA0\xE2\x82\xAC", "-1.234,50\xC2\xA0\xE2\x82\xAC", "\xE2\x82\xAC", 3, 8},
      {"\xE2\x82\xAC 1.234,50", "\xE2\x82\xAC -1.234,50", "\xE2\x82\xAC", 2, 12},
      {"1 234,50 kr", "-1 234,50 kr", "kr", 3, 8},
  };
  for (const Case& c : cases) {
    // Starting at -1, which no case expects, exposes an output that was never set.
    int p = -1, n = -1;
    EXPECT_TRUE(CurrencyCodesFromSamples(c.pos, c.neg, c.sym, p, n)) << c.pos;
    EXPECT_EQ(p, c.p) << c.pos;
    EXPECT_EQ(n, c.n) << c.neg;
  }
  EXPECT_EQ(NegCurrencyCode(true, false, 1), 1);
  EXPECT_EQ(NegCurrencyCode(false, true, 1), 8);
  EXPECT_EQ(NegCurrencyCode(true, false, 0), 0);
  EXPECT_EQ(PosCurrencyCode(false, true), 3);
}

}  // namespace
}  // namespace varnex
