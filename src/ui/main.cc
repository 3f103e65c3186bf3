#include <QApplication>
#include <QIcon>
#include <QSettings>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cmdline.h"
#include "core/version.h"
#include "persist/data_files.h"
#include "ui/mainwindow.h"

namespace {

constexpr const char* kProgram = "varnex";

constexpr std::string_view kUsage =
    "Usage: varnex [--files DIR] [TOOLKIT-OPTION...]\n"
    "Reverse Polish Notation calculator for engineers.\n"
    "\n"
    "  --files DIR  keep the state, script and history files in DIR\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "The toolkit's own options (-platform, -style, -stylesheet, -reverse, ...) are\n"
    "handed on to it. See varnex(1) for the data files and the keys.\n";

constexpr varnex::KnownOption kOwnOptions[] = {
    {"--files", "a folder"}, {"--help", ""}, {"-h", ""}, {"--version", ""}};

// Qt's options, handed on as they were typed.
constexpr varnex::KnownOption kToolkitOptions[] = {
    {"-platform", "a platform"},        {"-platformpluginpath", "a folder"},
    {"-platformtheme", "a theme"},      {"-plugin", "a plugin"},
    {"-qwindowgeometry", "a geometry"}, {"-qwindowicon", "an icon"},
    {"-qwindowtitle", "a title"},       {"-reverse", ""},
    {"-session", "a session"},          {"-style", "a style"},
    {"-stylesheet", "a file"},          {"-widgetcount", ""},
    {"-display", "a display"},          {"-geometry", "a geometry"},
};

}  // namespace

int main(int argc, char** argv) {
  // The command line is answered before the toolkit starts: --help,
  // --version and a wrong option need no display.
  std::vector<varnex::KnownOption> known(std::begin(kOwnOptions), std::end(kOwnOptions));
  known.insert(known.end(), std::begin(kToolkitOptions), std::end(kToolkitOptions));
  const varnex::CommandLine line = varnex::ScanCommandLine(argc, argv, known);
  if (const int status = varnex::AnswerCommandLine(line, kProgram, kUsage); status >= 0)
    return status;
  const char* folder = nullptr;
  std::vector<char*> toolkitArgs{argv[0]};
  for (const varnex::Argument& a : line.args) {
    if (a.option.empty())
      return varnex::RefuseCommandLine(kProgram, std::string("unexpected argument ") + a.value,
                                       kUsage);
    if (a.option == "--files") folder = a.value;
    if (std::ranges::find(kToolkitOptions, a.option, &varnex::KnownOption::name) !=
        std::end(kToolkitOptions))
      toolkitArgs.insert(toolkitArgs.end(), argv + a.at, argv + a.at + a.count);
  }
  int toolkitArgc = static_cast<int>(toolkitArgs.size());
  toolkitArgs.push_back(nullptr);

  QApplication app(toolkitArgc, toolkitArgs.data());
  QApplication::setOrganizationName("varnex");
  QApplication::setApplicationName("varnex");
  QApplication::setApplicationVersion(varnex::kVersion);
  // Lets the desktop find the entry and icon installed with the program.
  QGuiApplication::setDesktopFileName("org.varnex.Varnex");
  QApplication::setWindowIcon(QIcon::fromTheme("org.varnex.Varnex"));
  // Qt sets the C library's locale from the environment; number text must not follow it.
  std::setlocale(LC_NUMERIC, "C");
  // --files DIR keeps the state in DIR; otherwise the per-user data folder,
  // or beside the program for a portable copy (varnex.portable there).
  std::optional<varnex::DataFiles> files;
  if (folder) files = varnex::UseFolder(folder);
  if (!files) {
    std::string exe = QApplication::applicationFilePath().toStdString();
    if (exe.empty()) exe = varnex::OwnExecutablePath();
    files = varnex::DefaultFiles(exe, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  }
  varnex::MainWindow w(varnex::LocaleFromSystem(), files);
  // Size, position and shown regions: ~/.config/varnex/varnex.conf.
  w.RememberWindow(std::make_unique<QSettings>());
  w.show();
  return app.exec();
}
