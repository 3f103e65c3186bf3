// One golden file as one test: golden_run VARNEX_CLI DIR NAME runs DIR/NAME.act
// through the shell with its actions echoed and compares the transcript with
// DIR/NAME.out byte for byte. A DIR/NAME.run instead names a script file on its
// first line, run as `varnex-cli --run` with the other lines as its standard
// input; its transcript is what the run writes to both streams, then its exit
// status. With VARNEX_GOLDEN_UPDATE=1 the transcript replaces NAME.out instead
// (check the difference before committing it).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "core/atomic_file.h"

namespace {

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

std::string Transcript(const std::string& cli, const std::string& dir, const std::string& name,
                       int& status) {
  // Run in the golden folder, so that action files name their data files relatively.
  std::string cmd =
      "cd " + Quoted(dir) + " && LC_ALL=C " + Quoted(cli) + " --echo " + Quoted(name + ".act");
  if (std::ifstream batch(dir + "/" + name + ".run"); batch) {
    std::string script;
    std::getline(batch, script);
    cmd = "cd " + Quoted(dir) + " && tail -n +2 " + Quoted(name + ".run") + " | LC_ALL=C " +
          Quoted(cli) + " --run " + Quoted(script) + " 2>&1; echo \"exit status $?\"";
  }
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = pclose(p);
  return out;
}

// The line (from 1) holding byte at of s, and its text.
std::string LineAt(const std::string& s, std::size_t at, int& number) {
  number = 1;
  for (std::size_t i = 0; i < at && i < s.size(); ++i) number += s[i] == '\n';
  const std::size_t begin = s.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t from = begin == std::string::npos || at == 0 ? 0 : begin + 1;
  return s.substr(from, s.find('\n', from) - from);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: golden_run VARNEX_CLI DIR NAME\n";
    return 2;
  }
  const std::string cli = argv[1], dir = argv[2], name = argv[3];
  const std::string outPath = dir + "/" + name + ".out";
  int status = 0;
  const std::string got = Transcript(cli, dir, name, status);
  if (status != 0) {
    std::cerr << name << ": varnex-cli ended with status " << status << '\n';
    return 1;
  }
  const char* update = std::getenv("VARNEX_GOLDEN_UPDATE");
  if (update && std::string(update) == "1") {
    std::string error;
    if (!varnex::WriteFileAtomic(outPath, got, error)) {
      std::cerr << error << '\n';
      return 1;
    }
    std::cout << "rewrote " << outPath << '\n';
    return 0;
  }
  std::ifstream in(outPath, std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << outPath << '\n';
    return 1;
  }
  std::stringstream want;
  want << in.rdbuf();
  const std::string expected = want.str();
  if (got == expected) return 0;
  std::size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  int line = 0;
  const std::string wanted = LineAt(expected, at, line);
  const std::string found = LineAt(got, at, line);
  std::cerr << name << ": the transcript differs from " << name << ".out at line " << line
            << "\nexpected: " << wanted << "\ngot:      " << found << '\n';
  std::cerr << "--- whole transcript ---\n" << got;
  return 1;
}
