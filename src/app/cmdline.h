// The command-line conventions both programs share. Options may stand before,
// between or after the operands; "--" ends them; an option's value follows it
// ("--files DIR") or is joined with "=" ("--files=DIR"); a lone "-" is an
// operand (standard input, where a program reads any).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnex {

struct KnownOption {
  std::string_view name;   // as typed: "--files", "-h", "-platform"
  std::string_view needs;  // what its value is ("a folder"); empty for a switch
};

struct Argument {
  std::string_view option;  // the known option's name; empty for an operand
  const char* value;        // the option's value or the operand (into argv); null for a switch
  int at, count;            // the argv entries it came from
};

struct CommandLine {
  std::vector<Argument> args;
  std::string error;  // one line naming what is wrong; empty when all is well
};

// Reads argv[1..argc) against the known options.
CommandLine ScanCommandLine(int argc, const char* const* argv, std::span<const KnownOption> known);

// Answers what every program answers alike, in the order given: an error (its
// line behind the program's name and the usage on standard error: 2), "--help"
// or "-h" (the usage on standard output: 0), "--version" ("PROGRAM VERSION":
// 0); 1 when standard output cannot be written. -1 when the program goes on.
int AnswerCommandLine(const CommandLine& line, std::string_view program, std::string_view usage);

// The line behind the program's name, then the usage, on standard error; 2.
int RefuseCommandLine(std::string_view program, std::string_view why, std::string_view usage);

}  // namespace varnex
