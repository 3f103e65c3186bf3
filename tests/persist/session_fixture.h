// A whole calculator started on a data folder, as the window starts it, with a
// host that answers from a queue.
#pragma once

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "support/fake_host.h"

namespace varnex {

struct Session {
  explicit Session(std::optional<DataFiles> files, std::deque<Answer> answers = {}) : app(host) {
    host.answers = std::move(answers);
    app.FormCreate(files);
  }
  void Enter(const std::string& text) {
    app.calc.SetEntryText(text);
    app.calc.EntryConfirm(false);
  }
  Control& Ctl(const std::string& name) { return *app.calc.controls.Find(name); }
  FakeHost host;
  App app;
};

// The names in a folder, sorted.
inline std::vector<std::string> FilesOf(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace varnex
