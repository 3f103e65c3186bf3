/*
 * Feeds saved scripts from the golden data directory to BatchRun with string streams for input,
 * output and errors, then checks exit status, results and messages apart from each other.
 */
#include "cli/batch_run.h"

#include <gtest/gtest.h>

#include <sstream>

namespace varnex {
namespace {

struct Batch {
  int status;
  std::string out, err;
};

// The default limit of a million steps ends a script that would otherwise keep the test running.
Batch RunFile(const std::string& file, const std::string& input, int64_t steps = 1000000) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status =
      BatchRun(std::string(VARNEX_GOLDEN_DIR) + "/data/" + file, steps, in, out, err);
  return {status, out.str(), err.str()};
}

std::string Lines(std::initializer_list<const char*> values) {
  std::string s;
  // Pads each value on the left to 28 columns, so a value must not be longer than that.
  for (const char* v : values) s += std::string(28 - std::string(v).size(), ' ') + v + "\n";
  return s;
}

TEST(BatchRun, PromptsTakeInputLinesUntilTheyRunOut) {
  EXPECT_EQ(RunFile("do_loop.VSAV", "5\n2\n").out, Lines({"4", "3", "2"}));
  EXPECT_EQ(RunFile("do_loop.VSAV", "5\r\n").out, Lines({"5"}));
  const Batch none = RunFile("do_loop.VSAV", "");
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");
}

// Four lines give 4 * 5 + 6 * 7 = 62. With two lines the second call finds no input, and the 20 of
// the first is what remains.
TEST(BatchRun, PromptsInsideAWordGoOnAsInTheMainProgram) {
  // Each call asks for two factors; the main program adds the products.
  EXPECT_EQ(RunFile("word_prompt.VSAV", "4\n5\n6\n7\n").out, Lines({"62"}));
  const Batch shortInput = RunFile("word_prompt.VSAV", "4\n5\n");
  EXPECT_EQ(shortInput.out, Lines({"20"}));
  EXPECT_EQ(shortInput.err, "");  // never the message of "cont" inside a word
  // The step limit also counts across prompts, so nine steps are too few although the input
  // suffices.
  EXPECT_EQ(RunFile("word_prompt.VSAV", "4\n5\n6\n7\n", 9).status, kBatchStepLimit);
}

TEST(BatchRun, StepLimitAndUnreadableFile) {
  const Batch endless = RunFile("returns.VSAV", "", 500);
  EXPECT_EQ(endless.status, kBatchStepLimit);
  EXPECT_EQ(endless.err, "the script still runs after 500 steps\n");
  EXPECT_EQ(RunFile("nowhere.VSAV", "").status, kBatchUnreadable);
  // Message boxes go to standard error, the results to standard output.
  const Batch missing = RunFile("missing.VSAV", "");
  EXPECT_EQ(missing.out, Lines({"7"}));
  EXPECT_EQ(missing.err, "message: const \"#ZINC= not found\n");
}

}  // namespace
}  // namespace varnex
