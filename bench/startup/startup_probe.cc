// One start of a window, ended as soon as its first frame is shown:
//   startup_probe bare        a bare Qt 6 Widgets window with 30 buttons
//   startup_probe varnex DIR  the calculator with the state in DIR
// startup_ratio runs it; on its own it shows what a start costs. With
// VARNEX_PROBE_STAY set the window stays open (bench/idle_wakeups.sh).
#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>

#include "persist/data_files.h"
#include "ui/mainwindow.h"

namespace {

// Reports the first frame on standard output and quits: the widgets paint
// during the first expose, and the report runs after the frame is handed to
// the display.
class FirstFrame : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Expose && !done_) {
      done_ = true;
      QTimer::singleShot(0, qApp, [] {
        // The moment of the first frame, for startup_ratio; the exit that
        // follows is not part of a start.
        std::fputs("frame\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
      });
    }
    return QObject::eventFilter(o, e);
  }

 private:
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  FirstFrame watch;
  std::unique_ptr<QWidget> window;
  if (std::strcmp(argv[1], "bare") == 0) {
    window = std::make_unique<QWidget>();
    auto* grid = new QGridLayout(window.get());
    for (int i = 0; i < 30; ++i)
      grid->addWidget(new QPushButton(QString::number(i), window.get()), i / 6, i % 6);
  } else if (std::strcmp(argv[1], "varnex") == 0 && argc > 2) {
    window =
        std::make_unique<varnex::MainWindow>(varnex::LocaleFromSystem(), varnex::FilesIn(argv[2]));
  } else {
    return 2;
  }
  window->winId();  // makes the native window, to be watched before it shows
  if (qEnvironmentVariableIsEmpty("VARNEX_PROBE_STAY")) window->windowHandle()->installEventFilter(&watch);
  window->show();
  return app.exec();
}
