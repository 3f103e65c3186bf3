// The script panel (Panel5): the script list, its status group, the word line,
// the script buttons and labels; and the timer that runs a script.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

#include "script/script_engine.h"

class QWidget;

namespace varnex {

// Builds the widget of a control by component name, bound to it.
using ControlWidgetMaker = std::function<QWidget*(const std::string&)>;

QWidget* BuildScriptPanel(const ControlWidgetMaker& make, QWidget* parent);

// IdleTimer1: ticks the interpreter at the engine's interval while a script
// runs, and rests otherwise.
class ScriptTimer : public QObject {
  Q_OBJECT
 public:
  ScriptTimer(Calculator& calc, ScriptEngine& script, std::function<void()> redraw,
              QObject* parent);
  // Starts, stops or re-paces the timer after an event changed the status.
  void Follow();

 private:
  Calculator& calc_;
  ScriptEngine& script_;
  std::function<void()> redraw_;
  QTimer timer_;
};

}  // namespace varnex
