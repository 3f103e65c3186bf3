// The engine's host interface on Qt: dialogs, message boxes and focus.
#pragma once

#include <QString>
#include <QWidget>
#include <map>

#include "core/numlocale.h"
#include "engine/host.h"

class QFileDialog;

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

  // Where file dialogs start while no file of their kind has been chosen.
  void SetDataFolder(const std::string& folder) { dataFolder_ = QString::fromStdString(folder); }
  // The folder a dialog for files of extension kind ("VSAV") starts in: near
  // (the folder of the engine's current file of that kind), else the last one
  // chosen for that kind, else the data folder; never the working directory.
  QString StartFolder(const QString& kind, const QString& near) const;

 private:
  // Runs the dialog for files of extension ext; remembers the chosen folder.
  std::optional<std::string> Choose(QFileDialog& dialog, const QString& ext);

  QWidget* window_;
  QString dataFolder_;
  std::map<QString, QString> lastFolder_;  // by upper-case extension
};

// The system's number and currency settings, read once at start.
NumLocale LocaleFromSystem();

}  // namespace varnex
