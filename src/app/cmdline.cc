/*
 * Turns argv into a list of options and operands and gives the standard replies that end a program
 * before its real work. ScanCommandLine stops at the first error and leaves it in the result;
 * AnswerCommandLine then reports that error, prints the help or version text, or returns -1.
 * Replies go straight to the file descriptors, past any stream buffer.
 */
#include "app/cmdline.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/version.h"

namespace varnex {

namespace {

// One write may take only part of the text, so the loop drops what went out and tries again. A
// result of 0 counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

int Print(std::string_view text) {
  if (WriteAll(STDOUT_FILENO, text)) return 0;
  // The message is built before the next WriteAll, which could overwrite errno.
  const std::string why =
      std::string("cannot write standard output: ") + std::strerror(errno) + "\n";
  WriteAll(STDERR_FILENO, why);
  return 1;
}

}  // namespace

// The result points into argv and into the names in known, so both must outlive it.
CommandLine ScanCommandLine(int argc, const char* const* argv, std::span<const KnownOption> known) {
  CommandLine line;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const std::string_view text(arg);
    // The size test makes "-" and an empty argument operands, and keeps text[0] off an empty
    // string.
    if (optionsEnded || text.size() < 2 || text[0] != '-') {
      line.args.push_back({{}, arg, i, 1});
      continue;
    }
    if (text == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t eq = text.find('=');
    const std::string_view name = text.substr(0, eq);
    const auto option = std::ranges::find(known, name, &KnownOption::name);
    if (option == known.end()) {
      line.error = "unknown option " + std::string(name);
      return line;
    }
    if (option->needs.empty()) {
      if (eq != std::string_view::npos) {
        line.error = std::string(name) + " takes no value";
        return line;
      }
      line.args.push_back({option->name, nullptr, i, 1});
    } else if (eq != std::string_view::npos) {
      // Only the first "=" splits: "--files=a=b" gives "a=b", and "--files=" gives an empty value,
      // not null.
      line.args.push_back({option->name, arg + eq + 1, i, 1});
    } else if (i + 1 < argc) {
      // The next entry is the value whatever it looks like: "--files --help" names a folder
      // "--help".
      line.args.push_back({option->name, argv[i + 1], i, 2});
      ++i;
    } else {
      line.error = std::string(name) + " needs " + std::string(option->needs);
      return line;
    }
  }
  return line;
}

int RefuseCommandLine(std::string_view program, std::string_view why, std::string_view usage) {
  std::string text(program);
  text.append(": ").append(why).append("\n").append(usage);
  WriteAll(STDERR_FILENO, text);
  return 2;
}

int AnswerCommandLine(const CommandLine& line, std::string_view program, std::string_view usage) {
  if (!line.error.empty()) return RefuseCommandLine(program, line.error, usage);
  for (const Argument& a : line.args) {
    if (a.option == "--help" || a.option == "-h") return Print(usage);
    if (a.option == "--version") return Print(std::string(program) + " " + kVersion + "\n");
  }
  return -1;
}

}  // namespace varnex
