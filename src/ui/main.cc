#include <QApplication>
#include <clocale>

#include "ui/mainwindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt sets the C library's locale from the environment; number text must not follow it.
  std::setlocale(LC_NUMERIC, "C");
  varnex::MainWindow w;
  w.show();
  return app.exec();
}
