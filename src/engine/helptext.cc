// The help text HELPscreen: an introduction for engineers, one paragraph a line.
#include "engine/calculator.h"

namespace varnex {

namespace {

// The ASCII names of the captions a keyboard lacks, as "sqrt (√), wL (ωL), ...".
std::string AsciiNameList() {
  // Filled from kAsciiNames, the same table FindTypedCommand searches, so a name added there
  // appears in the help and can be typed without a second edit. The order in the help is the order
  // of the table.
  std::string list;
  // The separator goes in front of an entry and is left out while the list is empty, so none
  // trails at the end: the first pass gives "sqrt (√)", the second appends ", wL (ωL)". An empty
  // table would give an empty string. Wrapping the name in std::string makes the rest of the +
  // chain string concatenation.
  for (const AsciiName& a : kAsciiNames)
    list += (list.empty() ? "" : ", ") + std::string(a.name) + " (" + a.caption + ")";
  return list;
}

// Builds the text at the first call and hands out the same vector afterwards. Apart from the list
// of ASCII names, the text is typed by hand and tied to no constant: the 32 cells, the 36 kept
// entries or the limit of 28 stay as written when kStackSize, kEntryHistoryMax or the depth labels
// change. The same holds for quoted captions and messages, such as "Entry?" from EntryConfirm, so
// a change to one of those needs a matching edit here.
const std::vector<std::string>& HelpLines() {
  // An element of the list is one paragraph, and "" is the blank line between two. Adjacent
  // literals join into one string, so a comma left out after a paragraph silently merges it with
  // the next. Characters outside ASCII are written as UTF-8 bytes in hex escapes. Such an escape
  // takes in as many hex digits as follow it: in 32°17'56" the literal is closed after \xB0 and
  // reopened before 17, or the compiler would read \xB017 as one character. The joining of
  // literals comes before +, so AsciiNameList() is appended to its whole paragraph.
  static const std::vector<std::string> lines = {
      "VARNEX: REVERSE POLISH NOTATION FOR ENGINEERS",
      "",
      "THE STACK. Numbers go onto a stack of 32 cells; the top one (TOS) is shown first, the "
      "one below it is NOS. Type a number or an expression into the entry line and press "
      "ENTER (or Enter twice: the first Enter moves to ENTER). A command then works on TOS "
      "and NOS: 3 ENTER 4 ENTER + leaves 7. DUP copies TOS, DROP removes it, SWAP exchanges "
      "TOS and NOS, OVER copies NOS to the top, ROT3 and ROT turn the top three or four "
      "cells. The depth label turns red beyond 28 cells or below 0.",
      "",
      "THE ENTRY LINE takes expressions: 2*PI, 10 PAR 15, SQRT(2)*10, 1.5E-3, 32\xC2\xB0"
      "17'56\" (degrees, minutes, seconds), $ for the last value entered, and the "
      "registers. Both \",\" and \".\" are accepted as decimal mark. Keys typed on a button, "
      "on the stack view or on most boxes land in the entry line, so the keyboard works "
      "wherever the focus is. A double click on a stack line copies that cell into the entry "
      "line; Ctrl+C on the stack view copies the selected line (TOS when none), Ctrl+V "
      "pastes into the entry line. The entry line keeps its last 36 entries. A text that does "
      "not evaluate stays in the entry line with \"Entry?\" on the error line, and beside it "
      "the reason: \"/0\", \"syntax error at ...\", \"unknown name ...\", \"\xE2\x88\x9A of a "
      "negative number: use j mode\"; the next successful action empties both. With \"one "
      "Enter\" checked, one Enter in the entry line pushes the value.",
      "",
      "ENGINEERING NOTATION. A number may end in an SI prefix: f p n u (or \xC2\xB5) m k M "
      "G T, case as written (m milli, M mega): 4.7k, 22u, 1m, 10k PAR 15k. Resistor codes "
      "put the prefix in place of the decimal mark: 4k7, 2M2, 1n5, 4R7. 0x1F, 0o17 and "
      "0b1011 are integers in hexadecimal, octal and binary, also inside expressions. The "
      "box beside the angle keys chooses how the stack and register views show numbers: G "
      "(14 digits), ENG (with SI prefixes, 103.4\xC2\xB5), SCI, FIX, HEX, OCT or BIN; the "
      "edit beside it sets the digits. Files, print lines and the entry line are not "
      "changed by it. Captions a keyboard lacks have names to type: " +
          AsciiNameList() + ".",
      "",
      "KEYS. The numeric keypad works the stack: keypad Enter is ENTER, keypad + - * / "
      "enter the number in the entry line first and then add, subtract, multiply or divide "
      "(3, keypad Enter, 4, keypad + leaves 7). A command's caption typed into the entry "
      "line and confirmed runs that command as its button would, recording included: DUP, "
      "SWAP, sin, + (a text that is a value, such as PI or 2, is entered as before). Escape "
      "empties the entry line; while a \"fast\" script run goes on, Escape on any control "
      "stops it. Ctrl+1 .. Ctrl+7 show or hide the regions beside the "
      "calculator (registers, help, keyboard, print, script, tables, state file), Ctrl+9 the "
      "paper tape, Ctrl+8 shows them all, Ctrl+0 only the calculator.",
      "",
      "UNDO. Ctrl+Z (or \"undo\" in the title row) undoes the last step: an entry, a command, "
      "a store, a name, a table lookup, a whole script run. Ctrl+Shift+Z or Ctrl+Y redoes it. "
      "The paper tape lists the steps with the TOS each left; a click selects a line, a double "
      "click or Enter goes back (or forward) to just after it, and Ctrl+C there copies the tape. "
      "The last 1000 steps are "
      "kept; a new step after an undo drops the ones undone.",
      "",
      "RESTORE STACK undoes the last command: it exchanges the stack with the copy taken "
      "before that command. A second RESTORE redoes it.",
      "",
      "COMPLEX VALUES AND VECTORS. A cell holds a real part and, optionally, an imaginary "
      "part, written with the electrician's j: 3+j4, 3-j4. E-pol enters 10 j 30 as a vector "
      "of length 10 at 30\xC2\xB0 (\xC2\xB0 mode) or 30 rad (\xCF\x80 mode). pol and rect "
      "convert between the forms; r>j turns x into jx, j>r takes the imaginary part as a "
      "real value, 0>j clears the imaginary part. The arithmetic keys work on complex values; the "
      "tag after a value "
      "shows its kind (\xC2\xB0 or \xCF\x80 for a vector). With \"j\" checked (j mode) the "
      "keys take the complex path even for real values, DROP removes two cells, and the "
      "commands that have no complex meaning (y^x, erf, fr, rd, f, c/, cal) refuse.",
      "",
      "ANGLES. \xC2\xB0 and \xCF\x80 choose degrees or radians for sin, cos, tan and their "
      "inverses and for vectors; h switches the function keys to sinh, cosh, tanh... "
      "\xC2\xB0>\xCF\x80 and \xCF\x80>\xC2\xB0 convert an angle; \xC2\xB0>j\xCF\x80 and "
      "\xCF\x80>j\xC2\xB0 make a unit vector from it.",
      "",
      "REGISTERS. 300 registers, 0 to 299, each with a name and its own print format. With "
      "the register number on TOS: @ fetches the register, ! stores NOS into it, +! adds NOS "
      "to it (\"move\" checked: the value leaves the stack). K0..K9 push registers 290..299. "
      "Click a register in the register view to name it in the edit above. The register "
      "entry window (check \"reg input\") stores values and expressions straight into "
      "registers: choose the number, type, press Enter; line 0 also sets that register's "
      "print format.",
      "",
      "RECORDING A SCRIPT. Choose \"compile\" and press keys and enter numbers: each becomes "
      "a script line instead of acting (\"in vito\" records and acts). The script panel adds "
      "IF/ELSE/ENDIF, WHILE, REPEAT/UNTIL, DO/LOOP, words, labels and constants. \"run\" "
      "runs the script from the top, \"1 step\" one line at a time, \"stop\" ends a run; a "
      "refused command stops it too. Scripts are saved and loaded as .VSAV files.",
      "",
      "PRINTING. There is no printer driver: printing writes lines into the print collector "
      "window, whose text you save as a text file. PRINT prints TOS with the entry line as "
      "its legend; in ^P mode every result is printed as it is made; \"regs\" prints a range "
      "of registers with their names and formats.",
      "",
      "BITS (Ctrl+Shift+1). and, or, xor, not, << and >> work on integers of 64 bits in two's "
      "complement: NOS with TOS, << and >> shift NOS by TOS bits (zeros shifted in). E12, E24 "
      "and E96 replace TOS by the nearest value of that resistor series and name its "
      "neighbours; >DMS puts TOS into the entry line as degrees, minutes and seconds.",
      "",
      "SOLVE (Ctrl+Shift+2). Name a word of the script in the word line: it takes x on TOS "
      "and leaves f(x). SOLVE finds x with f(x) = 0 from the guesses NOS and TOS (Brent's "
      "bracket, to the last bit); \xE2\x88\xAB (typed: integ) integrates f from NOS to TOS. "
      "Both replace their two numbers by the result; the note line tells f(x) or the error "
      "estimate and the evaluations. count, \xCE\xA3, mean, sdev, min, max and median summarize "
      "the registers of the range beside them; L.R. fits a line through table A (a and b, b on "
      "TOS; r on the note line) and draws it in the table's plot.",
      "",
      "TABLES. tblA and tblB load two value lists from .RLIS files; @A replaces a line number "
      "on TOS by that line's value, @B interpolates between lines.",
      "",
      "STATE. The stack, registers, names and the entry history are kept in Varnex.USAV and "
      "come back at the next start, unless NoBackup is checked when you close.",
  };
  // The reference stays valid after the return because the vector is static; a plain local would
  // leave it dangling. It is const, so a caller that wants to alter the lines has to copy them
  // first.
  return lines;
}

}  // namespace

// Adds the help memo to the controls of c. It touches no other state of the calculator and its
// closure captures nothing, so unlike the controls bound to fields it does not depend on the
// lifetime of c.
void AddHelpScreen(Calculator& c) {
  Control help = MemoControl("HELPscreen", rLabels);
  // The lambda has no declared return type, so it returns a vector by value although HelpLines
  // gives a reference: a call copies the whole text, and the caller may change its copy without
  // harming the shared one. The text is first built when the lines are first asked for, not when
  // the control is added.
  help.lines = [] { return HelpLines(); };
  help.hint = "introduction to the calculator";
  // The move comes last, after the lines and the hint are set: help is left moved-from here, and a
  // later change to it would not reach the control that was added.
  c.controls.Add(std::move(help));
}

}  // namespace varnex
