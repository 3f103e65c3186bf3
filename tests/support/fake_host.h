// A host for tests: answers from a queue and records every message.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/host.h"

namespace varnex {

class FakeHost : public Host {
 public:
  Answer Question(const std::string&, const std::string& text) override {
    questions.push_back(text);
    if (answers.empty()) return Answer::Cancel;
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  void Message(const std::string& text) override { messages.push_back(text); }
  std::optional<std::string> OpenFile(const std::string& pattern) override {
    patterns.push_back(pattern);
    if (files.empty()) return std::nullopt;
    std::string f = files.front();
    files.pop_front();
    return f;
  }
  std::optional<std::string> SaveFile(const std::string& p) override { return OpenFile(p); }
  void Focus(const std::string& component) override { focus = component; }

  std::deque<Answer> answers;
  std::deque<std::string> files;
  std::vector<std::string> patterns;  // what each file dialog was preset to
  std::vector<std::string> questions;
  std::vector<std::string> messages;
  std::string focus;  // the control that last got the keyboard focus
};

}  // namespace varnex
