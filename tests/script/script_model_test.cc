/*
 * Checks the script engine from single lines up to links between lines. Free functions come first,
 * turning serials, prefixes, names and numbers into text and back; then the state at start and the
 * way a mode prefix is made from the calculator and applied to it again. The searches run on one
 * fixed script of 18 lines that SetUp loads afresh for each test, with the cursor set by the test
 * where it matters. FindLine and EnclosingSection count lines from 0, while FindPartner and the
 * labels count from 1.
 */
#include "script/script_engine.h"
#include "script/script_fixture.h"

namespace varnex {
namespace {

using Lines = std::vector<std::string>;

// Covers the helpers that need no engine. SerialDigits shows only the last three digits, so 7 and
// 1007 both read "007" although the counter itself tells them apart.
TEST(ScriptText, SerialsFlagsNamesAndNumbers) {
  EXPECT_EQ(SerialDigits(7), "007");
  EXPECT_EQ(SerialDigits(1007), "007");
  EXPECT_EQ(SerialDigits(123), "123");
  // A 32-bit counter: it goes on past 999, and its largest value is followed by 0.
  EXPECT_EQ(NextSerial(998), 999);
  EXPECT_EQ(NextSerial(999), 1000);
  EXPECT_EQ(SerialDigits(NextSerial(999)), "000");
  // Adding 1 to the largest value would overflow a signed integer, so this value has to be caught
  // before the addition.
  EXPECT_EQ(NextSerial(INT32_MAX), 0);
  // 29 is 16 + 8 + 4 + 1, so four flags are set here, and the next prefix sets none. The five
  // characters of the flags are enough; the padding and the body may be missing.
  EXPECT_EQ(PrefixFlags("p j!d    .+"), 29);
  EXPECT_EQ(PrefixFlags("h a_^    .+"), 0);
  EXPECT_EQ(PrefixFlags("d j_^"), 4);
  EXPECT_EQ(KindNameText(fdo), std::string("fdo"));
  // A kind without a name of its own and a number outside the kinds both give the same fallback
  // text.
  EXPECT_EQ(KindNameText(funtil), std::string("unkn"));
  EXPECT_EQ(KindNameText(99), std::string("unkn"));

  // A valid name starts with a capital letter A to Z and goes on with capitals, digits or
  // underscores. Letters beyond ASCII are refused.
  struct NameCase {
    const char* text;
    bool valid;
  } names[] = {{"X", true},  {"SQUARE_2", true}, {"1X", false},  {"X-1", false},
               {"", false},  {"square", false},  {"A B", false}, {"_A", false},
               {"Z9", true}, {"\xC3\x84", false}};
  for (const NameCase& n : names) EXPECT_EQ(ValidName(n.text), n.valid) << n.text;

  // The first integer found anywhere in the text counts, with a minus sign directly before it;
  // text without digits gives 0.
  EXPECT_EQ(IntegerIn("(007)"), 7);
  EXPECT_EQ(IntegerIn("   12  "), 12);
  EXPECT_EQ(IntegerIn("AL"), 0);
  EXPECT_EQ(IntegerIn("x-5y"), -5);
}

class ScriptModel : public ScriptTest {};

TEST_F(ScriptModel, FreshScriptAtStart) {
  EXPECT_EQ(script.ScriptLines, (Lines{P(">START"), P(".noop"), P(">END")}));
  // The cursor stands on >END, the last of the three lines.
  EXPECT_EQ(script.ScriptCursor, 2);
  EXPECT_EQ(calc.scriptStatus, ScriptStatus::Stop);
  EXPECT_EQ(script.SerialCounter, 0);
  EXPECT_EQ(script.ScriptFileName, "*.varnex");
}

// The prefix letters are p, d or h for the angle, j or a for the J box, ! or _ for store, and d or
// ^ for drop after. Pi with J on, store off and drop after on gives "p j_d".
TEST_F(ScriptModel, PrefixRoundTrip) {
  struct Case {
    AngleMode angle;
    bool j, store, dropAfter;
    const char* prefix;
  } cases[] = {
      {AngleMode::Pi, true, false, true, "p j_d    "},
      {AngleMode::Deg, false, true, false, "d a!^    "},
      {AngleMode::Hyper, false, false, false, "h a_^    "},
      {AngleMode::Deg, true, true, true, "d j!d    "},
  };
  for (const Case& c : cases) {
    calc.SetAngleMode(c.angle);
    calc.SetJCheckbox(c.j);
    calc.SetSTOREDROPCheckBox(c.store);
    calc.SetDROPAFTERcheckbox(c.dropAfter);
    const std::string prefix = script.MakePrefix();
    EXPECT_EQ(prefix, c.prefix);
    // Scramble the modes, then the prefix puts them back.
    calc.SetAngleMode(c.angle == AngleMode::Pi ? AngleMode::Deg : AngleMode::Pi);
    // Each box is set to its opposite, so a mode that ApplyModes failed to restore would show in
    // the second prefix.
    calc.SetJCheckbox(!c.j);
    calc.SetSTOREDROPCheckBox(!c.store);
    calc.SetDROPAFTERcheckbox(!c.dropAfter);
    script.ApplyModes(ParseModes(prefix + ".DUP"));
    EXPECT_EQ(script.MakePrefix(), prefix) << c.prefix;
  }
  // Nine blanks switch the boxes off and leave the angle mode alone.
  calc.SetAngleMode(AngleMode::Pi);
  calc.SetJCheckbox(true);
  script.ApplyModes(ParseModes("         :SQUARE"));
  EXPECT_EQ(script.MakePrefix(), "p a_^    ");
  // The prefix shows only the letter of the mode, so the factor used in calculations is checked
  // separately.
  EXPECT_EQ(calc.AngleFactor, 1);
}

// One small script holding every kind of link.
class ScriptSearch : public ScriptTest {
 protected:
  // WHILE opens in the IF branch and ENDWHILE stands behind ELSE, so the two structures overlap.
  // Partners can therefore be found by serial only, not by nesting depth.
  void SetUp() override {
    Load({">START",  //  0
          ".noop",   //  1
          ">AGAIN",  //  2
          "*SQUARE (007)",
          "-IF (012)",  //  4
          ".DUP", "-WHILE (003)",
          "-ELSE (012)",  //  7
          "-ENDWHILE (003)", "-ENDIF (012)",
          "JMP END",  // 10
          ">END",     // 11
          "",         // 12
          ":SQUARE",  // 13
          ".DUP",
          ";SQUARE",           // 15
          "", "#COPPER=25"});  // 17
  }
};

// A miss returns index 0, the same as a hit on the first line; the empty section does not settle
// it either, since #COPPER at 17 has none. The constant is found by its name up to the equals
// sign, so "#COPPER=25" as a target misses.
TEST_F(ScriptSearch, FindLineReportsIndexAndSection) {
  struct Case {
    const char* target;
    int index;
    const char* section;
  } cases[] = {
      {"#COPPER", 17, ""},    {">START", 0, ">START"},    {">AGAIN", 2, ">START"},
      {">END", 11, ">START"}, {":SQUARE", 13, ":SQUARE"}, {";SQUARE", 15, ":SQUARE"},
      {">NOWHERE", 0, ""},    {"#COPPER=25", 0, ""},
  };
  for (const Case& c : cases) {
    const auto [index, section] = script.FindLine(c.target);
    EXPECT_EQ(index, c.index) << c.target;
    EXPECT_EQ(section, c.section) << c.target;
  }
}

TEST_F(ScriptSearch, FindWordAndPartners) {
  EXPECT_EQ(script.FindWord(P("*SQUARE (007)")), (std::pair<int, int32_t>{15, 7}));
  EXPECT_EQ(script.FindWord(P("*CUBE (008)")).first, -1);

  struct Case {
    const char* body;
    int line;
    int kind;
    const char* label2;
  } cases[] = {
      {"-IF (012)", 9, fif, "-ELSE (012)"},
      {"-ELSE (012)", 11, felse, "-ENDIF (012)"},
      {"-ENDIF (012)", 5, fendif, "-IF (012)"},
      {"-ENDWHILE (003)", 7, fendwhile, "-WHILE (003)"},
      {"-WHILE (003)", 10, fwhile, "-ENDWHILE (003)"},
      {"JMP END", 12, fjmp, ">END"},
      {"JMP AGAIN", 4, fjmp, ">AGAIN"},
      {"JMP GONE", -1, fjmp, ">GONE"},
      {"-DO (099)", -1, fdo, "-LOOP (099)"},
      {"-HALT", -1, fhalt, "-HALT"},
  };
  for (const Case& c : cases) {
    // Starts as a kind that none of the cases expects, so a match proves that FindPartner set it,
    // even when it returns -1.
    int kind = fend;
    // The number counts from 1. For IF it is the line after the partner: ELSE at index 7 gives 9.
    // For ENDIF it is the partner itself: IF at index 4 gives 5. JMP AGAIN goes past its label, 2
    // to 4, but JMP END stops on it, 11 to 12. The search also fills both labels, with the wanted
    // text even when nothing is found.
    EXPECT_EQ(script.FindPartner(P(c.body), kind), c.line) << c.body;
    EXPECT_EQ(kind, c.kind) << c.body;
    EXPECT_EQ(calc.Label2(), c.label2) << c.body;
    EXPECT_EQ(script.ForthTypLabel(), KindNameText(c.kind)) << c.body;
  }
}

TEST_F(ScriptSearch, TwoStructuresWithOneSerialLinkToTheFirst) {
  // The script now has an ELSE with serial 012 at index 7 and another at 11. The result stays 9,
  // whereas the second would give 13.
  script.InsertLine(11, P("-ELSE (012)"));
  int kind = fundef;
  EXPECT_EQ(script.FindPartner(P("-IF (012)"), kind), 9);
}

// The header line of a word is not yet inside it: 13 has no section, 14 has. Behind the closing
// line the name is empty but the index still points at the last header. A cursor of -1 is treated
// as the first line.
TEST_F(ScriptSearch, EnclosingSectionAndLineInfo) {
  struct Case {
    int cursor;
    const char* section;
    int index;
  } cases[] = {{0, ">START", 0}, {5, ">START", 0}, {14, ":SQUARE", 13},
               {13, "", 0},      {16, "", 13},     {-1, ">START", 0}};
  for (const Case& c : cases) {
    script.ScriptCursor = c.cursor;
    const auto [name, index] = script.EnclosingSection();
    EXPECT_EQ(name, c.section) << c.cursor;
    EXPECT_EQ(index, c.index) << c.cursor;
  }

  script.ScriptCursor = 9;  // "-ENDIF (012)" links back to its IF
  script.ShowLineInfo();
  EXPECT_EQ(script.SLINENOlabel(), "     10");
  EXPECT_EQ(script.SCALLlabel(), ">START");
  EXPECT_EQ(script.FROMlabel(), "-IF (012)      5");
  EXPECT_EQ(script.TOlabel(), "");
  EXPECT_TRUE(script.FROMlabelHot);
  EXPECT_EQ(script.ForthTypLabel(), "fendif");
  script.ScriptCursor = 3;  // the call
  script.ShowLineInfo();
  EXPECT_EQ(script.TOlabel(), "     15      7");
  script.SetLine(3, P("*CUBE (008)"));
  script.ShowLineInfo();
  EXPECT_EQ(script.TOlabel(), "???");
  script.SetLines({P(">START")});
  script.ShowLineInfo();
  EXPECT_EQ(script.SLINENOlabel(), " empty");
}

// A button is found only under the caption it shows now: SINbutton answers to "sinh" in hyperbolic
// mode and not before. The minus of "-DUP" belongs to the caption.
TEST_F(ScriptModel, CommandsFoundByCaptionAsShownInTheMode) {
  EXPECT_NE(calc.FindCommand("noop"), nullptr);
  EXPECT_EQ(calc.FindCommand("-DUP")->component, std::string("DUPPIFbutton"));
  EXPECT_EQ(calc.FindCommand("sinh"), nullptr);
  calc.SetAngleMode(AngleMode::Hyper);
  EXPECT_EQ(calc.FindCommand("sinh")->component, std::string("SINbutton"));
  // Buttons of the script panel are never found by caption.
  EXPECT_EQ(calc.FindCommand("run"), nullptr);
  EXPECT_EQ(calc.FindCommand("if >0"), nullptr);
}

}  // namespace
}  // namespace varnex
