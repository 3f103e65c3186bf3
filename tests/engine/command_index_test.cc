/*
 * Checks that finding a command by its caption gives the same row as a plain search through the
 * table, in both caption modes and after rows have been added. Reference is that plain search, and
 * results are compared by address, so picking a twin with an equal caption fails. The last test
 * turns to the views: lines read singly or by range must agree with the whole view, and follow the
 * stack after a refresh.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/calc_fixture.h"

namespace varnex {
namespace {

// A handler for the rows added below, which are looked up but not pressed.
Outcome Nothing(Calculator&, Sender) { return Outcome::Ended(); }

// The search rule itself: groups 1..6, table order within a group, first match.
const Command* Reference(const CommandTable& t, const char* name, bool hyper) {
  // Groups form the outer loop, so a row of group 2 beats one of group 5 even if that was
  // registered earlier.
  for (int group = 1; group <= 6; ++group)
    for (const Command& c : t.Rows())
      if (c.group == group && std::strcmp(name, CaptionOf(c, hyper)) == 0) return &c;
  return nullptr;
}

using CommandIndexTest = CalcTest;

// Each caption is also tried in the mode where it is not shown. There both searches must agree as
// well, usually on nullptr.
TEST_F(CommandIndexTest, EveryCaptionInBothModesFindsTheRowTheSearchRuleFinds) {
  for (bool hyper : {false, true}) {
    for (const Command& c : calc.commands.Rows()) {
      for (const char* name : {c.caption, c.hypCaption}) {
        if (!name) continue;
        EXPECT_EQ(calc.commands.Find(name, hyper), Reference(calc.commands, name, hyper))
            << name << (hyper ? " (h)" : "");
      }
    }
  }
}

TEST_F(CommandIndexTest, FollowsTheHyperbolicModeAndIgnoresBlanksAroundTheName) {
  const Command* sinh = calc.FindCommand(" sinh\t");
  ASSERT_EQ(sinh, nullptr);
  calc.SetAngleMode(AngleMode::Hyper);
  sinh = calc.FindCommand(" sinh\t");
  ASSERT_NE(sinh, nullptr);
  EXPECT_STREQ(sinh->hypCaption, "sinh");
  EXPECT_EQ(calc.FindCommand("sin"), nullptr);
  calc.SetAngleMode(AngleMode::Deg);
  EXPECT_EQ(calc.FindCommand("sin"), sinh);
}

TEST_F(CommandIndexTest, RowsAddedLaterWinOnlyByAnEarlierGroup) {
  const Command* old = nullptr;
  // A group from 2 to 5 leaves room for an earlier and a later one within 1 to 6. Without a
  // hyperbolic caption the name is the same in both modes.
  for (const Command& c : calc.commands.Rows())
    if (!old && c.group > 1 && c.group < 6 && !c.hypCaption) old = &c;
  ASSERT_NE(old, nullptr);
  const char* name = old->caption;
  ASSERT_EQ(calc.FindCommand(name), old);
  // Same caption in a later group, then in the same group: the old row stays.
  calc.AddCommand({"Late", 6, name, nullptr, Shown::Always, false, Nothing, "x", ""});
  calc.AddCommand({"Twin", old->group, name, nullptr, Shown::Always, false, Nothing, "x", ""});
  // Compares with a pointer taken before the additions, so the table must keep its rows in place
  // as it grows.
  EXPECT_EQ(calc.FindCommand(name), old);
  // In an earlier group it wins; a row of group 0 is never found.
  calc.AddCommand({"Early", old->group - 1, name, nullptr, Shown::Always, false, Nothing, "x", ""});
  calc.AddCommand({"Hidden", 0, "hidden", nullptr, Shown::Always, false, Nothing, "x", ""});
  EXPECT_EQ(calc.FindCommand(name), calc.commands.ByComponent("Early"));
  EXPECT_EQ(calc.FindCommand("hidden"), nullptr);
  // A hyperbolic caption of a new row is found in that mode only.
  calc.AddCommand({"NewH", 5, "nw", "nwh", Shown::Always, false, Nothing, "x", ""});
  EXPECT_EQ(calc.FindCommand("nwh"), nullptr);
  calc.SetAngleMode(AngleMode::Hyper);
  EXPECT_EQ(calc.FindCommand("nwh"), calc.commands.ByComponent("NewH"));
  for (const Command& c : calc.commands.Rows())
    EXPECT_EQ(calc.commands.Find(CaptionOf(c, true), true),
              Reference(calc.commands, CaptionOf(c, true), true))
        << c.component;
}

TEST_F(CommandIndexTest, ViewLinesReadOneByOneMatchTheWholeView) {
  Enter("1/3");
  Enter("3 j-4");
  PushReal(-2.5E-10L);
  calc.StackRefresh();
  // Read singly before the whole view is asked for, so these lines cannot lean on one already
  // composed.
  const std::string top = calc.StackViewLine(0);
  const std::string second = calc.StackViewLine(1);
  // 20 blanks and 8 characters set the number against the right of a 28-character line.
  EXPECT_EQ(top, std::string(20, ' ') + "-2.5E-10");
  const std::vector<std::string> all = calc.StackViewLines();
  ASSERT_EQ(all.size(), 32u);
  EXPECT_EQ(all[0], top);
  EXPECT_EQ(all[1], second);
  EXPECT_EQ(all[2], std::string(12, ' ') + "0.33333333333333");
  // A refresh composes anew from the cells as they are then.
  calc.stack.StackDrop();
  calc.StackRefresh();
  EXPECT_EQ(calc.StackViewLine(0), second);
  const Control* view = calc.controls.Find("StackView");
  EXPECT_EQ(view->lineRange(1, 2), (std::vector<std::string>{all[2], all[3]}));
  EXPECT_EQ(view->lineRange(-5, 0), (std::vector<std::string>{second}));
  EXPECT_EQ(view->lineRange(31, 99).size(), 1u);
  EXPECT_TRUE(view->lineRange(3, 2).empty());
  const Control* regs = calc.controls.Find("RegsView");
  EXPECT_EQ(regs->lineRange(298, 400),
            (std::vector<std::string>{calc.RegsViewLines()[298], calc.RegsViewLines()[299]}));
}

}  // namespace
}  // namespace varnex
