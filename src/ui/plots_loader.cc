/*
 * Looks for the plots library in a list of folders, opens it and hands out its function table if
 * its build stamp equals this program's. The first match in folder order wins. Plots does the
 * search once and keeps the answer, a failure included, for the rest of the run.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstring>

#include "ui/plots_api.h"

namespace varnex {

namespace {
constexpr const char* kModuleFile = "libvarnex_plots.so";
}  // namespace

const PlotsModule* LoadPlotsFrom(const std::vector<std::string>& folders, std::string& why) {
  why.clear();
  for (const std::string& folder : folders) {
    const QString path = QDir(QString::fromStdString(folder)).filePath(kModuleFile);
    if (!QFileInfo::exists(path)) continue;
    // Stays loaded for the rest of the run: its widgets live that long.
    QLibrary lib(path);
    auto entry = reinterpret_cast<const PlotsModule* (*)()>(lib.resolve("varnex_plots_module"));
    if (!entry) {
      why = lib.errorString().toStdString();
      continue;
    }
    const PlotsModule* m = entry();
    // The stamp is compared before any other entry is used, since another build may lay the table
    // out differently.
    if (m && m->abi && std::strcmp(m->abi, kPlotsAbi) == 0) return m;
    why = path.toStdString() + " belongs to another build";
  }
  if (why.empty()) why = std::string(kModuleFile) + " was not found";
  return nullptr;
}

const PlotsModule* Plots(std::string* why) {
  // Declared before module, whose initializer writes into it.
  static std::string error;
  static const PlotsModule* const module = [] {
    const QString exe = QCoreApplication::applicationDirPath();
    return LoadPlotsFrom(
        {exe.toStdString(), QDir(exe).filePath("../" VARNEX_PLOTS_RELDIR).toStdString()}, error);
  }();
  if (why) *why = error;
  return module;
}

}  // namespace varnex
