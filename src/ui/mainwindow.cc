#include "ui/mainwindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/accessnames.h"
#include "ui/captionbutton.h"
#include "ui/caretrest.h"
#include "ui/collectorwindow.h"
#include "ui/colours.h"
#include "ui/fixedfont.h"
#include "ui/keyboardpanel.h"
#include "ui/linedelegate.h"
#include "ui/regentrywindow.h"
#include "ui/registerplot.h"
#include "ui/scriptpanel.h"
#include "ui/tableplots.h"
#include "ui/tapepanel.h"
#include "ui/updown.h"

namespace varnex {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// What a change of these shows: the data a crash would lose.
constexpr uint32_t kSessionRegions = rStack | rRegs | rEntry | rScript | rRegEntry;

// The keypad's Enter and operator keys as the engine names them; 0 for any
// other key (the keypad's digits and point type as usual).
char KeypadChar(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Enter) return '\r';
  if (!(key.modifiers() & Qt::KeypadModifier)) return 0;
  switch (key.key()) {
    case Qt::Key_Plus:
      return '+';
    case Qt::Key_Minus:
      return '-';
    case Qt::Key_Asterisk:
      return '*';
    case Qt::Key_Slash:
      return '/';
    default:
      return 0;
  }
}

}  // namespace

// While a fast run goes on: Escape typed on any widget of the program stops
// it, whatever that widget does with Escape otherwise.
class EscapeWatch : public QObject {
 public:
  explicit EscapeWatch(std::function<bool()> stop, QObject* parent)
      : QObject(parent), stop_(std::move(stop)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    return event->type() == QEvent::KeyPress &&
           static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && stop_();
  }

 private:
  std::function<bool()> stop_;
};

QStringList MainWindow::Captions(const Control& c) const {
  QStringList all;
  if (const Command* row = app_->calc.commands.ByComponent(c.name)) {
    all << Q(row->caption);
    if (row->hypCaption) all << Q(row->hypCaption);
  } else if (c.text) {
    all << Q(c.text());
  }
  return all;
}

MainWindow::MainWindow(NumLocale locale, std::optional<DataFiles> files, QWidget* parent)
    : QMainWindow(parent), host_(this), app_(std::make_unique<App>(host_, std::move(locale))) {
  setObjectName("Form1");
  setWindowTitle(kMainCaption);
  // The session goes to the recovery files a little after each change, never
  // on the path of a keystroke and at most every two seconds. Paced before
  // anything can start it: a start's question waits in an event loop.
  recoveryTimer_.setObjectName("RecoveryTimer");
  recoveryTimer_.setParent(this);
  recoveryTimer_.setSingleShot(true);
  recoveryTimer_.setInterval(kRecoveryDelayMs);
  tablePlots_ = std::make_unique<TablePlots>(
      app_->tables,
      [this] {
        auto it = regionWidgets_.find("tables");
        return it != regionWidgets_.end() && !it->second->isHidden();
      },
      [this] { QTimer::singleShot(0, this, [this] { FitToPad(); }); });

  BuildPad();
  // Keys reach the entry line through its combo box, or straight to the editor.
  auto* box = findChild<QComboBox*>("ENTRYComboBox");
  entryBox_ = box;
  entryBox_->installEventFilter(this);
  entryLine_ = box->lineEdit();
  entryLine_->installEventFilter(this);
  // A start is ready for typing: the first key goes into the entry line.
  box->lineEdit()->setFocus(Qt::OtherFocusReason);
  setMinimumSize(625, 345);

  new CaretRest(this);
  idleTimer2_.setObjectName("IdleTimer2");
  idleTimer2_.setParent(this);
  connect(&idleTimer2_, &QTimer::timeout, this, [this] {
    app_->RetryLock();
    calc().IdleTimer2Timer();
    idleTimer2_.setInterval(calc().IdleTimer2Interval);
    Redraw();  // which rests the timer when it has nothing more to do
  });
  idleTimer2_.start(calc().IdleTimer2Interval);
  scriptTimer_ = new ScriptTimer(
      calc(), app_->script, [this] { Redraw(); }, this);
  AddUndoActions(this, app_->timeline, [this] { Redraw(); });
  if (files) host_.SetDataFolder(QFileInfo(Q(files->state)).absolutePath().toStdString());
  app_->FormCreate(std::move(files));
  connect(&recoveryTimer_, &QTimer::timeout, this, [this] {
    app_->WriteRecovery();
    Redraw();  // a failed write says so on the error line
  });
  Redraw();
  // Once the labels hold their texts and the style has set every font.
  ensurePolished();
  resize(InitialSize());
}

MainWindow::~MainWindow() = default;

void MainWindow::closeEvent(QCloseEvent* event) {
  // Every question comes while this window is still on screen: the
  // collector's about its unsaved lines (a cancel keeps the program open),
  // then any about files that cannot be written.
  if (app_->printer.collector.Unsaved() && !collector_) {
    app_->printer.collector.Show();
    Redraw();
  }
  if (collector_ && !collector_->CloseWithMain()) {
    event->ignore();
    return;
  }
  SaveWindow();
  app_->FormClose();
  // The satellites end with this window, so the program ends.
  if (auto form4 = widgets_.find("Form4"); form4 != widgets_.end())
    static_cast<RegEntryForm*>(form4->second)->CloseWithMain();
  event->accept();
}

QWidget* MainWindow::Make(const std::string& name) {
  Control* c = calc().controls.Find(name);
  if (!c) {
    auto* missing = new QLabel(this);
    missing->setObjectName(Q(name));
    missing->hide();
    return missing;
  }
  QWidget* w = nullptr;
  switch (c->kind) {
    case ControlKind::Button: {
      auto* b = new CaptionButton(this);
      b->SetCaptions(Captions(*c));
      connect(b, &QPushButton::clicked, this, [this, c] {
        c->click();
        AfterEvent();
      });
      w = b;
      break;
    }
    case ControlKind::CheckBox: {
      auto* b = new QCheckBox(this);
      connect(b, &QCheckBox::clicked, this, [this, c](bool on) {
        c->setChecked(on);
        AfterEvent();
      });
      w = b;
      break;
    }
    case ControlKind::RadioButton: {
      auto* b = new QRadioButton(this);
      b->setAutoExclusive(false);  // the engine decides which one is checked
      connect(b, &QRadioButton::clicked, this, [this, c] {
        c->setChecked(true);
        AfterEvent();
      });
      w = b;
      break;
    }
    case ControlKind::Label: {
      auto* l = new QLabel(this);
      if (c->click) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
      }
      w = l;
      break;
    }
    case ControlKind::ListBox: {
      auto* l = new LineList(this);
      l->setFont(ColumnFont(font()));
      connect(l, &QListWidget::itemClicked, this, [this, c, l](QListWidgetItem* it) {
        if (c->select) c->select(l->row(it));
        AfterEvent();
      });
      connect(l, &QListWidget::itemDoubleClicked, this, [this, c, l](QListWidgetItem* it) {
        if (c->dblclick) c->dblclick(l->row(it));
        AfterEvent();
      });
      w = l;
      break;
    }
    case ControlKind::Edit: {
      auto* e = new QLineEdit(this);
      connect(e, &QLineEdit::editingFinished, this, [this, c, e] {
        if (c->edit) c->edit(e->text().toStdString());
        AfterEvent();
      });
      if (c->type)
        connect(e, &QLineEdit::textEdited, this, [this, c](const QString& t) {
          c->type(t.toStdString());
          AfterEvent();
        });
      w = e;
      break;
    }
    case ControlKind::ComboBox: {
      auto* box = new QComboBox(this);
      if (!c->type) {
        // Nothing to type: a list to choose from.
        connect(box, &QComboBox::activated, this, [this, c](int i) {
          c->select(i);
          AfterEvent();
        });
        w = box;
        break;
      }
      box->setEditable(true);
      box->setInsertPolicy(QComboBox::NoInsert);
      // What the user typed is what goes in: no inline completion from the
      // history, and Enter never swaps the text for an item that matches it
      // but for case. The history stays in the drop-down and on Up and Down.
      box->setCompleter(nullptr);
      box->setDuplicatesEnabled(true);
      box->setMaxVisibleItems(36);
      box->lineEdit()->setMaxLength(kEntryMaxChars);
      if (c->form == "Form1") box->lineEdit()->setPlaceholderText(kEntryPlaceholder);
      connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, c](const QString& t) {
        c->type(t.toStdString());
        AfterEvent();
      });
      connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this, c, box] {
        c->edit(box->lineEdit()->text().toStdString());
        AfterEvent();
      });
      connect(box, &QComboBox::activated, this, [this, c](int i) {
        c->select(i);
        AfterEvent();
      });
      w = box;
      break;
    }
    case ControlKind::Memo: {
      auto* m = new QPlainTextEdit(this);
      m->setReadOnly(true);
      m->setFont(ColumnFont(font()));
      w = m;
      break;
    }
    case ControlKind::Panel: {
      auto* f = new QFrame(this);
      f->setFrameShape(QFrame::StyledPanel);
      f->setAutoFillBackground(true);
      w = f;
      break;
    }
    case ControlKind::UpDown: {
      auto* arrows = new UpDownArrows(this);
      connect(arrows, &UpDownArrows::stepped, this, [this, c](int delta) {
        c->step(delta);
        AfterEvent();
      });
      w = arrows;
      break;
    }
    case ControlKind::TrackBar: {
      auto* bar = new QSlider(Qt::Vertical, this);
      bar->setRange(0, 4);
      bar->setPageStep(1);
      bar->setInvertedAppearance(true);  // position 0 at the top
      bar->setTickPosition(QSlider::TicksRight);
      connect(bar, &QSlider::valueChanged, this, [this, c](int v) {
        c->edit(std::to_string(v));
        AfterEvent();
      });
      w = bar;
      break;
    }
    case ControlKind::Window:
      w = new QWidget(this);  // a satellite window is built by its own class
      w->hide();
      break;
  }
  // A satellite window's control is named without its window's prefix there.
  const std::size_t dot = name.find('.');
  w->setObjectName(Q(dot == std::string::npos ? name : name.substr(dot + 1)));
  w->setProperty("control", Q(name));
  if (!c->hint.empty()) w->setToolTip(Q(c->hint));
  NameForReaders(w, name);
  if (c->kind != ControlKind::ComboBox && (c->key || ForwardsKeys(*c))) w->installEventFilter(this);
  widgets_[name] = w;
  drawn_.emplace_back(c, w);
  if (fresh_) fresh_->emplace_back(name, w);
  return w;
}

void MainWindow::Update(const Control& c, QWidget* w) {
  if (c.visible) w->setVisible(c.visible());
  if (c.enabled) w->setEnabled(c.enabled());
  switch (c.kind) {
    case ControlKind::Button: {
      auto* b = static_cast<QPushButton*>(w);
      const QString text = Q(c.text());
      if (b->text() != text) b->setText(text);
      break;
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      auto* b = static_cast<QAbstractButton*>(w);
      QSignalBlocker block(b);
      if (c.text) b->setText(Q(c.text()));
      b->setChecked(c.checked());
      break;
    }
    case ControlKind::Label: {
      auto* l = static_cast<QLabel*>(w);
      const QString text = Q(c.text());
      if (l->text() != text) {
        l->setText(text);
        NameLabel(l, HeldName(c.name), text);
        if (l->property("cut").toBool()) {
          const QString shown = text.trimmed();
          const QString hint = Q(c.hint);
          l->setToolTip(shown.isEmpty() ? hint : hint.isEmpty() ? shown : shown + "\n" + hint);
        }
      }
      QColor ink = palette().color(QPalette::WindowText);
      if (c.red && c.red())
        ink = WarningText(palette());
      else if (c.colour && c.colour() == "hot light")
        ink = HotLightText(palette());
      // A palette set is dear (it travels to the children and repaints):
      // only a colour that changes is set.
      if (l->palette().color(QPalette::WindowText) != ink) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, ink);
        l->setPalette(p);
      }
      break;
    }
    case ControlKind::ListBox: {
      auto* l = static_cast<LineList*>(w);
      QSignalBlocker block(l);
      const std::vector<std::string> lines = c.lines();
      std::vector<std::string> notes;
      if (c.note)
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) notes.push_back(c.note(i));
      l->ShowLines(lines, c.note ? &notes : nullptr);
      const QColor base =
          c.alt && c.alt() ? GradientBase(palette()) : palette().color(QPalette::Base);
      if (l->palette().color(QPalette::Base) != base) {
        QPalette p = l->palette();
        p.setColor(QPalette::Base, base);
        l->setPalette(p);
      }
      const int sel = c.selected ? c.selected() : -1;
      if (sel >= 0 && sel < l->count()) {
        if (l->currentRow() != sel || !l->item(sel)->isSelected()) l->setCurrentRow(sel);
      } else if (!l->selectedItems().isEmpty()) {
        l->clearSelection();
      }
      break;
    }
    case ControlKind::Edit: {
      auto* e = static_cast<QLineEdit*>(w);
      if (!e->hasFocus()) e->setText(Q(c.text()));
      break;
    }
    case ControlKind::ComboBox: {
      auto* box = static_cast<QComboBox*>(w);
      QSignalBlocker block(box);
      if (!box->isEditable()) {
        if (box->count() == 0)
          for (const std::string& s : c.lines()) box->addItem(Q(s));
        box->setCurrentIndex(c.selected ? c.selected() : box->findText(Q(c.text())));
        break;
      }
      const std::vector<std::string> items = c.lines();
      bool same = box->count() == static_cast<int>(items.size());
      for (int i = 0; same && i < box->count(); ++i) same = box->itemText(i) == Q(items[i]);
      if (!same) {
        box->clear();
        for (const std::string& s : items) box->addItem(Q(s));
        // No item is current, so Down starts at the newest one.
        box->setCurrentIndex(-1);
      }
      // Rewritten only when the engine's text differs, so typing keeps its caret.
      const QString text = Q(c.text());
      if (box->lineEdit()->text() != text) {
        box->lineEdit()->setText(text);
        box->lineEdit()->end(false);
      }
      break;
    }
    case ControlKind::Memo: {
      auto* m = static_cast<QPlainTextEdit*>(w);
      std::string all;
      for (const std::string& s : c.lines()) all += s + "\n";
      // Set again, the whole text would be laid out again.
      const QString text = Q(all);
      if (m->toPlainText() != text) m->setPlainText(text);
      break;
    }
    case ControlKind::Panel: {
      const QColor fill = EntryPanel(palette(), c.alt && c.alt());
      if (w->palette().color(QPalette::Window) != fill) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, fill);
        w->setPalette(p);
      }
      break;
    }
    case ControlKind::TrackBar: {
      auto* bar = static_cast<QSlider*>(w);
      QSignalBlocker block(bar);
      bar->setValue(IntScan(c.text()));
      break;
    }
    case ControlKind::UpDown:
    case ControlKind::Window:
      break;
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == entryLine_ || watched == entryBox_) &&
      event->type() == QEvent::ShortcutOverride) {
    // Ctrl+Z and its redo keys belong to the timeline, not to the line's text.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
        key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)) {
      event->ignore();
      return true;
    }
  }
  if ((watched == entryLine_ || watched == entryBox_) && event->type() == QEvent::KeyPress) {
    // Typing stays the line's own; only the keypad's operators and Enter, and
    // Escape, go to the engine from here.
    auto* key = static_cast<QKeyEvent*>(event);
    const char ch = KeypadChar(*key);
    if (!ch && key->key() != Qt::Key_Escape) return false;
    app_->timeline.KeyOn(*calc().controls.Find("ENTRYComboBox"), ch ? ch : '\x1b', ch != 0);
    AfterEvent();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    Control* c = calc().controls.Find(watched->property("control").toString().toStdString());
    if (!c) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) && c->name == "StackView") {
      QGuiApplication::clipboard()->setText(Q(calc().StackViewCopyText()));
      return true;
    }
    if (key->matches(QKeySequence::Paste)) {
      calc().EntryPaste(QGuiApplication::clipboard()->text().toStdString());
      AfterEvent();
      return true;
    }
    // Keys typed on buttons, boxes and the stack view land in the entry line.
    char ch = KeypadChar(*key);
    const bool keypad = ch != 0;
    if (!ch && key->key() == Qt::Key_Return)
      ch = '\r';
    else if (!ch && key->text().size() == 1 && key->text()[0].unicode() < 128)
      ch = static_cast<char>(key->text()[0].unicode());
    if (!ch) return false;
    const std::string before = calc().EntryText;
    const bool consumed = app_->timeline.KeyOn(*c, ch, keypad);
    const bool typed = calc().EntryText != before;
    AfterEvent();
    if (auto* box = findChild<QComboBox*>("ENTRYComboBox")) box->lineEdit()->end(false);
    // A key that went nowhere keeps its usual meaning (Space presses a button).
    return consumed || typed;
  }
  // A label that acts on a click (the version label). A button acts through
  // its own clicked signal: taking its release would leave it drawn pressed,
  // and run it when the pointer was dragged off it to cancel.
  if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(watched)) {
    if (Control* c = calc().controls.Find(watched->property("control").toString().toStdString());
        c && c->click) {
      c->click();
      AfterEvent();
      if (auto* box = findChild<QComboBox*>("ENTRYComboBox")) box->lineEdit()->selectAll();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::BuildShownSatellites() {
  // The satellite windows are built when first shown: most starts show
  // neither, and their widgets would cost a third of the start.
  const Control* form4 = calc().controls.Find("Form4");
  if (!widgets_.count("Form4") && form4 && form4->visible && form4->visible()) {
    std::vector<std::pair<std::string, QWidget*>> fresh;
    fresh_ = &fresh;
    QWidget* w = new RegEntryForm([this](const std::string& n) { return Make(n); }, this);
    fresh_ = nullptr;
    widgets_["Form4"] = w;
    drawn_.emplace_back(form4, w);
    fresh.emplace_back("Form4", w);
    for (auto& [name, widget] : fresh)
      if (const Control* c = calc().controls.Find(name)) Update(*c, widget);
  }
  if (!collector_ && app_->printer.collector.visible)
    collector_ = new CollectorWindow(app_->printer.collector, calc().controls, host_, this,
                                     [this] { Redraw(); });
}

void MainWindow::Redraw() {
  if (scriptTimer_) scriptTimer_->Follow();
  if (!app_->IdleTimer2Wanted())
    idleTimer2_.stop();
  else if (!idleTimer2_.isActive())
    idleTimer2_.start(calc().IdleTimer2Interval);
  // Watched application-wide only while there is a fast run to stop.
  const bool fast = calc().scriptStatus == ScriptStatus::Run && app_->script.FastRun();
  if (fast != (escapeWatch_ != nullptr)) {
    if (fast) {
      escapeWatch_ = new EscapeWatch(
          [this] {
            if (!app_->script.EscapeStopsRun()) return false;
            AfterEvent();
            return true;
          },
          this);
      qApp->installEventFilter(escapeWatch_);
    } else {
      delete escapeWatch_;  // which removes the filter
      escapeWatch_ = nullptr;
    }
  }
  const uint32_t dirty = calc().TakeDirty();
  if (!dirty) return;
  if ((dirty & kSessionRegions) && !recoveryTimer_.isActive()) recoveryTimer_.start();
  BuildShownSatellites();
  for (auto [c, w] : drawn_)
    if (c->region & dirty) Update(*c, w);
  if (collector_) collector_->Redraw(dirty);
  if (tape_) tape_->Redraw();
  if (dirty & rTables) tablePlots_->Refresh();
}

void MainWindow::ShowRegisterPlot() {
  if (!registerPlot_) {
    std::string why;
    registerPlot_ = RegisterPlotWindow::Make(calc().regs, app_->printer, this, why);
    if (!registerPlot_) {
      host_.Message("no plot: " + why);
      return;
    }
  } else {
    registerPlot_->Refresh();
  }
  registerPlot_->show();
  registerPlot_->raise();
}

}  // namespace varnex
