// What the engine needs of the outside world. The Qt shell implements it with
// dialogs and message boxes; the terminal shell and tests answer from a script.
#pragma once

#include <optional>
#include <string>

namespace varnex {

enum class Answer { Yes, No, Cancel, Ok };

class Host {
 public:
  virtual ~Host() = default;
  // Modal Yes/No/Cancel question; the engine waits for the answer.
  virtual Answer Question(const std::string& caption, const std::string& text) = 0;
  // Modal message box with an OK button.
  virtual void Message(const std::string& text) = 0;
  // File-open dialog preset to `pattern` (e.g. "*.RLIS"), which may name the
  // folder to start in ("/data/*.VSAV"); nullopt when cancelled.
  virtual std::optional<std::string> OpenFile(const std::string& pattern) = 0;
  // File-save dialog; nullopt when cancelled.
  virtual std::optional<std::string> SaveFile(const std::string& pattern) = 0;
  // File-save dialog titled `title`, proposing the name `proposed` (in its
  // folder, when it names one); a name typed without extension gets
  // `defaultExt` (".txt"). nullopt when cancelled. A host without such dialogs
  // answers as SaveFile does.
  virtual std::optional<std::string> SaveFileAs(const std::string& /*title*/,
                                                const std::string& /*proposed*/,
                                                const std::string& defaultExt) {
    return SaveFile("*" + defaultExt);
  }
  // Keyboard focus to a control by component name; a shell without focus ignores it.
  virtual void Focus(const std::string& /*component*/) {}
};

// A host that cancels every question and dialog and forgets messages.
class NullHost : public Host {
 public:
  Answer Question(const std::string&, const std::string&) override { return Answer::Cancel; }
  void Message(const std::string&) override {}
  std::optional<std::string> OpenFile(const std::string&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(const std::string&) override { return std::nullopt; }
};

}  // namespace varnex
