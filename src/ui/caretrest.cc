/*
 * Stops the application's caret blinking through a single-shot timer, which an application-wide
 * event filter restarts on each key press, click, focus change or window activation, waking the
 * caret at once.
 */
#include "ui/caretrest.h"

#include <QApplication>
#include <QEvent>

namespace varnex {

CaretRest::CaretRest(QObject* parent) : QObject(parent), flashMs_(QApplication::cursorFlashTime()) {
  timer_.setSingleShot(true);
  timer_.setInterval(kBlinkMs);
  connect(&timer_, &QTimer::timeout, this, [this] { Rest(); });
  qApp->installEventFilter(this);
  timer_.start();
}

// The blink period belongs to the whole application, so it must be restored here.
CaretRest::~CaretRest() { Wake(); }

void CaretRest::Rest() {
  // With a period of 0 the caret is steady already.
  if (resting_ || flashMs_ <= 0) return;
  resting_ = true;
  QApplication::setCursorFlashTime(0);  // a steady caret
}

void CaretRest::Wake() {
  if (!resting_) return;
  resting_ = false;
  QApplication::setCursorFlashTime(flashMs_);
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
      Wake();
      timer_.start();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace varnex
