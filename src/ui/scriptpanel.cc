/*
 * Stacks the script list, status group, word line, button grid and labels into one panel, and
 * paces a running script with a timer. Each timeout runs one slice of the engine and then redraws.
 * The timer does not watch the script status itself: Follow has to be called after events that may
 * have changed the status or the interval.
 */
#include "ui/scriptpanel.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace varnex {

QWidget* BuildScriptPanel(const ControlWidgetMaker& make, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName("Panel5");
  panel->setFrameShape(QFrame::StyledPanel);
  auto* col = new QVBoxLayout(panel);
  col->setContentsMargins(2, 2, 2, 2);
  col->setSpacing(2);

  QWidget* list = make("SCRIPTlistbox");
  const QFontMetrics listFont(list->font());
  // Six lines of the list's own font are the least height; the stretch factor below gives the list
  // the spare height.
  list->setMinimumHeight(6 * listFont.lineSpacing());
  list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  col->addWidget(list, 1);

  auto* status = new QFrame(panel);
  status->setObjectName("SRGstatus");
  auto* sg = new QGridLayout(status);
  sg->setContentsMargins(0, 0, 0, 0);
  sg->setSpacing(0);
  const char* radios[] = {"SRGstop", "SRG1step", "SRGrun", "SRGcompile", "SRGinvito"};
  // Three per row: the fourth and fifth land at row 1, columns 0 and 1. The check boxes take
  // columns 2 and 3 of that row, so a sixth radio button would share a cell with SLOWcheckbox.
  for (int i = 0; i < 5; ++i) sg->addWidget(make(radios[i]), i / 3, i % 3);
  sg->addWidget(make("SLOWcheckbox"), 1, 2);
  sg->addWidget(make("FASTcheckbox"), 1, 3);
  col->addWidget(status);

  auto* word = qobject_cast<QComboBox*>(make("WORDcombobox"));
  if (word) {
    // A combo box has a line edit only while it is editable, so make must return this one
    // editable.
    word->lineEdit()->setMaxLength(static_cast<int>(kWordMaxChars));
    word->lineEdit()->setPlaceholderText("word, label, constant");
  }
  col->addWidget(word);

  auto* buttons = new QGridLayout;
  buttons->setSpacing(1);
  const char* names[] = {"SIFbutton",    "SWHILEbutton", "SREPEATbutton",     "LOOPbutton",
                         "SHALTbutton",  "SSTARTbutton", "SENDbutton",        "SDELLINEbutton",
                         "LABELbutton",  "SJMPbutton",   "SCALLbutton",       "SSUBbutton",
                         "SCONTSbutton", "SCONSTbutton", "SFIXEDVALUEbutton", "SRUNbutton",
                         "SSLOWbutton",  "SSTEPbutton",  "SSTOPbutton",       "SWRITEFbutton",
                         "SREADFbutton"};
  // Two passes are needed, as the common width is known only after every button has been made.
  std::vector<QWidget*> made;
  int width = 0;
  for (const char* n : names) {
    made.push_back(make(n));
    width = std::max(width, made.back()->sizeHint().width());
  }
  // Columns of one width, as wide as the widest caption ("while >0").
  for (std::size_t i = 0; i < made.size(); ++i) {
    made[i]->setMinimumWidth(width);
    // Four to a row: index 5 goes to row 1, column 1, and the last of the 21, index 20, stands
    // alone in row 5.
    buttons->addWidget(made[i], static_cast<int>(i / 4), static_cast<int>(i % 4));
  }
  col->addLayout(buttons);

  auto* labels = new QGridLayout;
  labels->setHorizontalSpacing(6);
  labels->setVerticalSpacing(0);
  labels->addWidget(new QLabel("line", panel), 0, 0);
  labels->addWidget(make("SLINENOlabel"), 0, 1);
  labels->addWidget(make("SCALLlabel"), 0, 2);
  labels->addWidget(new QLabel("from", panel), 1, 0);
  labels->addWidget(make("FROMlabel"), 1, 1, 1, 2);
  labels->addWidget(new QLabel("to", panel), 2, 0);
  labels->addWidget(make("TOlabel"), 2, 1, 1, 2);
  labels->addWidget(new QLabel("serial", panel), 3, 0);
  labels->addWidget(make("CompIXlabel"), 3, 1);
  labels->addWidget(make("SCRIPTFNlabel"), 3, 2);
  labels->setColumnStretch(2, 1);
  col->addLayout(labels);
  return panel;
}

ScriptTimer::ScriptTimer(Calculator& calc, ScriptEngine& script, std::function<void()> redraw,
                         QObject* parent)
    : QObject(parent), calc_(calc), script_(script), redraw_(std::move(redraw)) {
  setObjectName("IdleTimer1");
  // The handler does not stop the timer, so a script that ends within a slice is ticked on until
  // Follow sees the new status.
  connect(&timer_, &QTimer::timeout, this, [this] {
    script_.IdleTimer1Slice();
    redraw_();
  });
}

void ScriptTimer::Follow() {
  if (calc_.scriptStatus != ScriptStatus::Run) {
    timer_.stop();
    return;
  }
  // Setting the interval of a running QTimer restarts its countdown, as start does. Without these
  // two checks, a Follow every 50 ms would put off a 100 ms tick forever.
  if (timer_.interval() != script_.IdleTimer1Interval)
    timer_.setInterval(script_.IdleTimer1Interval);
  if (!timer_.isActive()) timer_.start();
}

}  // namespace varnex
