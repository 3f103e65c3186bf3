#include <QApplication>
#include <QIcon>
#include <QSettings>
#include <QStringList>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <optional>

#include "persist/data_files.h"
#include "ui/mainwindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("varnex");
  QApplication::setApplicationName("varnex");
  QApplication::setApplicationVersion("2.15");
  // Lets the desktop find the entry and icon installed with the program.
  QGuiApplication::setDesktopFileName("org.varnex.Varnex");
  QApplication::setWindowIcon(QIcon::fromTheme("org.varnex.Varnex"));
  // Qt sets the C library's locale from the environment; number text must not follow it.
  std::setlocale(LC_NUMERIC, "C");
  // --files DIR keeps the state in DIR; otherwise the per-user data folder,
  // or beside the program for a portable copy (varnex.portable there).
  std::optional<varnex::DataFiles> files;
  const QStringList args = QApplication::arguments();
  const qsizetype at = args.indexOf(QStringLiteral("--files"));
  if (at >= 0 && at + 1 < args.size()) files = varnex::UseFolder(args[at + 1].toStdString());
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
