// The paper tape region: the timeline's steps, newest last, the undone ones
// greyed, under the heading "paper tape"; a click picks a line, a double
// click or Enter goes back (or forward) to just after its step. And the
// window's undo and redo keys.
#pragma once

#include <QFrame>
#include <cstdint>
#include <functional>

#include "timeline/timeline.h"
#include "ui/linedelegate.h"

namespace varnex {

class TapePanel : public QFrame {
  Q_OBJECT
 public:
  // list: the TAPElist control; afterEvent redraws the window after a click.
  TapePanel(Timeline& timeline, Control& list, std::function<void()> afterEvent, QWidget* parent);
  // Refills the list when the tape changed since it was last drawn.
  void Redraw();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Timeline& timeline_;
  Control& list_;
  std::function<void()> afterEvent_;
  LineList* view_;
  uint64_t shown_ = UINT64_MAX;  // the tape's revision drawn
  uint64_t shownDropped_ = 0;
  int shownApplied_ = 0;
};

// Undo (Ctrl+Z) and redo (Ctrl+Shift+Z, Ctrl+Y) for the whole window, as
// actions named "UndoAction" and "RedoAction".
void AddUndoActions(QWidget* window, Timeline& timeline, std::function<void()> afterEvent);

}  // namespace varnex
