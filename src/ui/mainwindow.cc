#include "ui/mainwindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace varnex {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The system colour of an active caption's gradient, used for the I-stack view.
const QColor kGradientCaption(185, 209, 234);

QFont FixedFont() {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPointSize(9);
  return f;
}

}  // namespace

MainWindow::MainWindow(NumLocale locale, QWidget* parent)
    : QMainWindow(parent), host_(this), app_(std::make_unique<App>(host_, std::move(locale))) {
  setObjectName("Form1");
  setWindowTitle(kMainCaption);

  auto* central = new QWidget(this);
  auto* top = new QVBoxLayout(central);
  top->setContentsMargins(4, 4, 4, 4);
  top->setSpacing(3);

  // Title row: version and error line.
  auto* title = new QHBoxLayout;
  title->addWidget(Make("Version"));
  auto* er = Make("ERlabel");
  er->setMinimumWidth(300);
  title->addWidget(er, 1);
  top->addLayout(title);

  auto* body = new QHBoxLayout;
  top->addLayout(body, 1);

  // Right column of the calculator: stack head, view, entry, stack row.
  auto* stackCol = new QVBoxLayout;
  auto* head = new QHBoxLayout;
  head->addWidget(Make("STKDEPlabel"));
  head->addWidget(Make("Label2"), 1);
  stackCol->addLayout(head);
  stackCol->addWidget(Make("StackView"), 1);

  auto* entry = new QHBoxLayout;
  entry->addWidget(Make("ENTRYComboBox"), 1);
  for (const char* b : {"ENTRYbutton", "ENTRYpolbutton", "CLRENTYbutton"}) entry->addWidget(Make(b));
  stackCol->addLayout(entry);
  auto* restoreRow = new QHBoxLayout;
  restoreRow->addWidget(Make("RESTOREbutton"));
  restoreRow->addWidget(Make("ISTACKlabel"));
  restoreRow->addWidget(Make("IstkdispCheckbutton"));
  restoreRow->addStretch(1);
  stackCol->addLayout(restoreRow);
  body->addLayout(stackCol, 1);

  setCentralWidget(central);
  resize(627, 345);
  setMinimumSize(625, 345);
  setMaximumSize(1200, 800);

  connect(&idleTimer2_, &QTimer::timeout, this, [this] {
    calc().IdleTimer2Timer();
    idleTimer2_.setInterval(calc().IdleTimer2Interval);
    Redraw();
  });
  idleTimer2_.start(calc().IdleTimer2Interval);
  calc().MarkDirty(rAll);
  Redraw();
}

MainWindow::~MainWindow() = default;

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
      auto* b = new QPushButton(this);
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
      }
      w = l;
      break;
    }
    case ControlKind::ListBox: {
      auto* l = new QListWidget(this);
      l->setFont(FixedFont());
      l->setUniformItemSizes(true);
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
      w = e;
      break;
    }
    case ControlKind::ComboBox: {
      auto* box = new QComboBox(this);
      box->setEditable(true);
      box->setInsertPolicy(QComboBox::NoInsert);
      box->setMaxVisibleItems(36);
      box->lineEdit()->setMaxLength(254);
      box->lineEdit()->setPlaceholderText(kEntryPlaceholder);
      connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, c](const QString& t) {
        c->type(t.toStdString());
        calc().TakeDirty();  // the box already shows what was typed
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
      m->setFont(FixedFont());
      w = m;
      break;
    }
  }
  w->setObjectName(Q(name));
  widgets_[name] = w;
  return w;
}

QWidget* MainWindow::Panel(const char* name, int columns,
                           std::initializer_list<const char*> members, int buttonWidth) {
  auto* panel = new QFrame(this);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(2);
  int i = 0;
  for (const char* m : members) {
    QWidget* w = Make(m);
    if (qobject_cast<QPushButton*>(w)) w->setFixedSize(buttonWidth, 22);
    grid->addWidget(w, i / columns, i % columns);
    ++i;
  }
  return panel;
}

void MainWindow::Update(const Control& c, QWidget* w) {
  if (c.visible) w->setVisible(c.visible());
  switch (c.kind) {
    case ControlKind::Button:
      static_cast<QPushButton*>(w)->setText(Q(c.text()));
      break;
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
      l->setText(Q(c.text()));
      QPalette p = l->palette();
      p.setColor(QPalette::WindowText, c.red && c.red() ? Qt::red : palette().color(QPalette::WindowText));
      l->setPalette(p);
      break;
    }
    case ControlKind::ListBox: {
      auto* l = static_cast<QListWidget*>(w);
      QSignalBlocker block(l);
      const std::vector<std::string> lines = c.lines();
      if (l->count() != static_cast<int>(lines.size())) {
        l->clear();
        for (const std::string& s : lines) l->addItem(Q(s));
      } else {
        for (int i = 0; i < l->count(); ++i) l->item(i)->setText(Q(lines[i]));
      }
      QPalette p = l->palette();
      p.setColor(QPalette::Base, c.alt && c.alt() ? kGradientCaption : palette().color(QPalette::Base));
      l->setPalette(p);
      const int sel = c.selected ? c.selected() : -1;
      if (sel >= 0 && sel < l->count()) l->setCurrentRow(sel);
      else l->clearSelection();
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
      const std::vector<std::string> items = c.lines();
      box->clear();
      for (const std::string& s : items) box->addItem(Q(s));
      box->lineEdit()->setText(Q(c.text()));
      box->lineEdit()->end(false);
      break;
    }
    case ControlKind::Memo: {
      auto* m = static_cast<QPlainTextEdit*>(w);
      std::string all;
      for (const std::string& s : c.lines()) all += s + "\n";
      m->setPlainText(Q(all));
      break;
    }
  }
}

void MainWindow::Redraw() {
  const uint32_t dirty = calc().TakeDirty();
  if (!dirty) return;
  for (auto& [name, w] : widgets_) {
    const Control* c = calc().controls.Find(name);
    if (c && (c->region & dirty)) Update(*c, w);
  }
}

}  // namespace varnex
