// The engine's host interface on Qt: dialogs, message boxes and focus.
#pragma once

#include <QWidget>

#include "core/numlocale.h"
#include "engine/host.h"

namespace varnex {

class QtHost : public Host {
 public:
  explicit QtHost(QWidget* window = nullptr) : window_(window) {}
  void SetWindow(QWidget* w) { window_ = w; }
  Answer Question(const std::string& caption, const std::string& text) override;
  void Message(const std::string& text) override;
  std::optional<std::string> OpenFile(const std::string& pattern) override;
  std::optional<std::string> SaveFile(const std::string& pattern) override;
  std::optional<std::string> SaveFileAs(const std::string& title, const std::string& proposed,
                                        const std::string& defaultExt) override;
  void Focus(const std::string& component) override;

 private:
  QWidget* window_;
};

// The system's number and currency settings, read once at start.
NumLocale LocaleFromSystem();

}  // namespace varnex
