// The main window's layout: a desk pad whose top-left corner is the calculator
// proper. The other regions are shown and hidden by the user; every size comes
// from the font and the style, and a scroll area keeps whatever does not fit
// the screen within reach.
#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "bits/bit_keys.h"
#include "solve/solve_keys.h"
#include "ui/captionbutton.h"
#include "ui/keyboardpanel.h"
#include "ui/mainwindow.h"
#include "ui/scriptpanel.h"
#include "ui/tableplots.h"
#include "ui/tapepanel.h"

namespace varnex {

namespace {

// Object names must stay as given, since findChild and any style rules look widgets up by them.
// The parent passed in only holds the frame for the moment: adding it to an installed layout hands
// it to the widget that owns that layout.
QFrame* Frame(const char* name, QWidget* parent) {
  auto* f = new QFrame(parent);
  if (name) f->setObjectName(name);
  f->setFrameShape(QFrame::StyledPanel);
  return f;
}

// Returns the layout it was given, with its own type, so a call can wrap the `new` in place.
// Layouts nested in something that already has a margin pass 0, or the margins would add up.
template <class L>
L* Tight(L* layout, int margin = 2) {
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(2);
  return layout;
}

// The members named in order first, then any others in table order.
std::vector<std::string> Ordered(std::vector<std::string> members,
                                 std::initializer_list<const char*> order) {
  std::vector<std::string> out;
  // The loop walks the order and not the members, so erasing from the members is harmless. With
  // members A, B, C, D and the order C, X, A the result is C, A, B, D: X is no member and is
  // skipped, and B and D keep their places at the end.
  for (const char* name : order)
    if (auto it = std::find(members.begin(), members.end(), name); it != members.end()) {
      // The name is copied before the erase, which invalidates the iterator.
      out.push_back(*it);
      members.erase(it);
    }
  out.insert(out.end(), members.begin(), members.end());
  return out;
}

// A list of fixed-pitch lines: wide enough for `chars` characters, and at
// least `lines` lines high; it takes whatever more the window gives.
void ListRoom(QWidget* list, int chars, int lines) {
  // The cast serves only as a test: a widget that is a scroll area gets 4 more pixels of height,
  // any other none.
  auto* view = qobject_cast<QAbstractScrollArea*>(list);
  const QFontMetrics fm(list->font());
  const int frame = 2 * list->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The widget's own font is measured, so a caller must set the font before calling this. For 30
  // characters of 8 pixels, a frame of 1 pixel a side and a scroll bar of 14, the width is 240 + 2
  // + 14 + 6 = 262.
  list->setMinimumSize(fm.horizontalAdvance(QString(chars, QLatin1Char('0'))) + frame + bar + 6,
                       lines * fm.lineSpacing() + frame + (view ? 4 : 0));
  list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// A depth changes with nearly every command: a label of a fixed size, wide
// enough for any depth, changes no layout when its number does.
QWidget* DepthLabel(QWidget* label) {
  label->setFixedSize(label->fontMetrics().horizontalAdvance(QStringLiteral("-8888")) + 4,
                      label->sizeHint().height());
  return label;
}

}  // namespace

// The regions the user shows and hides, in the pad's columns: the calculator
// with the keyboard and the print panel; the registers over the script; help,
// tables and the state file; the paper tape. Spare height goes to the views
// (stack, registers, script, help, tables), never to a panel of keys.
const std::vector<MainWindow::RegionSlot>& MainWindow::RegionTable() {
  static const std::vector<RegionSlot> table = {
      {"registers", "registers", &MainWindow::BuildRegisters, 1, 1},
      {"help", "help", &MainWindow::BuildHelp, 2, 1},
      {"keyboard", "keyboard", &MainWindow::BuildKeyboard, 0, 0},
      {"print", "print", &MainWindow::BuildPrintRegion, 0, 0},
      {"script", "script", &MainWindow::BuildScriptRegion, 1, 1},
      {"tables", "tables", &MainWindow::BuildTables, 2, 1},
      {"statefile", "state file", &MainWindow::BuildStateFile, 2, 1},
      {"tape", "paper tape", &MainWindow::BuildTape, 3, 1},
      {"bits", "bits", &MainWindow::BuildBits, 0, 0, Qt::CTRL | Qt::SHIFT | Qt::Key_1},
      {"solve", "solve", &MainWindow::BuildSolve, 2, 0, Qt::CTRL | Qt::SHIFT | Qt::Key_2},
  };
  return table;
}

QStringList MainWindow::RegionKeys() {
  QStringList keys;
  for (const RegionSlot& r : RegionTable()) keys << r.key;
  return keys;
}

void MainWindow::BuildPad() {
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("DeskPad");
  scroll_->setFrameShape(QFrame::NoFrame);
  // The pad would otherwise take the first focus and swallow what is typed.
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidgetResizable(true);
  auto* pad = new QWidget(scroll_);
  auto* row = new QHBoxLayout(pad);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(4);
  for (int k = 0; k < 4; ++k) {
    auto* column = Tight(new QVBoxLayout, 0);
    column->setSpacing(4);
    // Below the regions: what a column without a growing region leaves over.
    column->addStretch(0);
    row->addLayout(column, k == 0 ? 0 : 1);
    columns_.push_back(column);
  }
  // The calculator keeps its width; the other columns share what is left.
  columns_[0]->insertWidget(0, BuildCalculator(), 1);
  scroll_->setWidget(pad);
  setCentralWidget(scroll_);

  // The regions switch: Ctrl+1..Ctrl+9 and Ctrl+0, and a menu in the title
  // row, made at its first use.
  int n = 0;
  for (const RegionSlot& r : RegionTable()) {
    auto* a = new QAction(QString::fromLatin1(r.title), this);
    a->setObjectName(QStringLiteral("show_") + r.key);
    a->setCheckable(true);
    if (r.shortcut != QKeyCombination()) {
      a->setShortcut(QKeySequence(r.shortcut));
    } else {
      // Ctrl+8 is "all regions": the eighth region takes Ctrl+9.
      const int digit = n < 7 ? n + 1 : n + 2;
      ++n;
      a->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + digit)));
    }
    const QString key = QString::fromLatin1(r.key);
    connect(a, &QAction::toggled, this, [this, key](bool on) { ShowRegion(key, on); });
    addAction(a);  // the shortcut works while the menu is closed
  }
  auto* all = new QAction("all regions", this);
  all->setObjectName("show_all");
  all->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_8));
  connect(all, &QAction::triggered, this, [this] { SetShownRegions(RegionKeys()); });
  addAction(all);
  auto* none = new QAction("calculator only", this);
  none->setObjectName("show_none");
  none->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  connect(none, &QAction::triggered, this, [this] { SetShownRegions({}); });
  addAction(none);
  connect(regionsButton_, &QPushButton::clicked, this, [this] {
    if (!regionsMenu_) {
      regionsMenu_ = new QMenu(this);
      regionsMenu_->setObjectName("RegionsMenu");
      for (const RegionSlot& r : RegionTable())
        regionsMenu_->addAction(findChild<QAction*>(QStringLiteral("show_") + r.key));
      regionsMenu_->addSeparator();
      regionsMenu_->addAction(findChild<QAction*>("show_all"));
      regionsMenu_->addAction(findChild<QAction*>("show_none"));
    }
    regionsMenu_->popup(regionsButton_->mapToGlobal(QPoint(0, regionsButton_->height())));
  });
}

// The screen's limit is applied last and so wins over the lower bound. A pad that needs 700 by 300
// gives 700 by 345, and on a screen 640 wide that becomes 640 by 345.
QSize MainWindow::InitialSize() const {
  QSize want = scroll_->widget()->minimumSizeHint().expandedTo(QSize(627, 345));
  if (const QScreen* s = screen()) want = want.boundedTo(s->availableGeometry().size());
  return want;
}

QSize MainWindow::RoomOnScreen() const {
  const QScreen* s = screen();
  if (!s) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const QRect avail = s->availableGeometry();
  const QRect frame = frameGeometry();
  const QSize edges = frame.size() - geometry().size();
  // From where the frame stands, unless it stands off the screen already.
  const QPoint from = avail.contains(frame.topLeft()) ? frame.topLeft() : avail.topLeft();
  return QSize(avail.right() - from.x() + 1, avail.bottom() - from.y() + 1) - edges;
}

void MainWindow::FitToPad() {
  // Sizes settle only once the style has polished what was just shown: the
  // window then grows to hold the pad, as far as the screen allows; a pad
  // wider (or taller) than that needs room for the scroll bar too.
  const QSize room = RoomOnScreen();
  QSize pad =
      scroll_->widget()->minimumSizeHint() + (size() - scroll_->viewport()->size()) -
      QSize(scroll_->verticalScrollBar()->isVisible() ? scroll_->verticalScrollBar()->width() : 0,
            scroll_->horizontalScrollBar()->isVisible() ? scroll_->horizontalScrollBar()->height()
                                                        : 0);
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (pad.width() > room.width()) pad.rheight() += bar;
  if (pad.height() > room.height()) pad.rwidth() += bar;
  const QSize want = size().expandedTo(pad).boundedTo(room);
  if (want.width() > width() || want.height() > height()) resize(want.expandedTo(size()));
}

// isHidden() asks whether the region itself was hidden, whereas isVisible() would also be false
// while the whole window is off screen. A region that was never built has no entry and counts as
// hidden.
QStringList MainWindow::ShownRegions() const {
  QStringList shown;
  for (const RegionSlot& r : RegionTable())
    if (auto it = regionWidgets_.find(r.key); it != regionWidgets_.end() && !it->second->isHidden())
      shown << r.key;
  return shown;
}

// Walks the table and not the keys: a region missing from the list is hidden, and a key the table
// does not know has no effect.
void MainWindow::SetShownRegions(const QStringList& keys) {
  for (const RegionSlot& r : RegionTable()) ShowRegion(r.key, keys.contains(r.key));
}

void MainWindow::ShowRegion(const QString& key, bool on) {
  auto slot = std::find_if(RegionTable().begin(), RegionTable().end(),
                           [&](const RegionSlot& r) { return key == r.key; });
  if (slot == RegionTable().end()) return;
  auto it = regionWidgets_.find(slot->key);
  const bool shown = it != regionWidgets_.end() && !it->second->isHidden();
  if (shown == on) return;
  QWidget* pad = scroll_->widget();
  const QSize before = pad->minimumSizeHint();
  if (it == regionWidgets_.end()) {
    // Built when first shown: a window that never shows the script panel
    // never pays for it.
    std::vector<std::pair<std::string, QWidget*>> fresh;
    fresh_ = &fresh;
    QWidget* w = (this->*slot->build)();
    fresh_ = nullptr;
    // In table order within its column, above the column's closing stretch.
    QVBoxLayout* column = columns_[slot->column];
    int at = slot->column == 0 ? 1 : 0;
    for (const RegionSlot& r : RegionTable()) {
      if (&r == &*slot) break;
      if (r.column == slot->column && regionWidgets_.count(r.key)) ++at;
    }
    column->insertWidget(at, w, slot->stretch);
    it = regionWidgets_.emplace(slot->key, w).first;
    for (auto& [name, widget] : fresh)
      if (const Control* c = calc().controls.Find(name)) Update(*c, widget);
  }
  it->second->setVisible(on);
  if (QAction* a = findChild<QAction*>(QStringLiteral("show_") + slot->key)) {
    QSignalBlocker block(a);
    a->setChecked(on);
  }
  pad->layout()->invalidate();
  // The window grows by what the region needs and gives the same back when
  // it is hidden, as far as the screen allows where the window stands; what
  // does not fit is reached by scrolling.
  QSize& grown = regionGrowth_[slot->key];
  if (on) grown = (pad->minimumSizeHint() - before).expandedTo(QSize(0, 0));
  QSize size = on ? this->size() + grown : this->size() - grown;
  resize(size.expandedTo(minimumSize()).boundedTo(RoomOnScreen()));
  if (on) QTimer::singleShot(0, this, [this] { FitToPad(); });
  // A table loaded while its region was hidden gets its plot now.
  if (on && key == QLatin1String("tables")) tablePlots_->Refresh();
}

// Counts in average characters of the window's font, so widths scale with it: 10 characters of 7
// pixels give 70.
int MainWindow::Chars(double n) const { return qRound(n * fontMetrics().averageCharWidth()); }

// Keeps the order of the command table and skips rows without a panel. The comparison goes through
// std::string so that it compares text and not pointers. A command added to the table with a
// panel's name therefore appears in that panel with no change here.
std::vector<std::string> MainWindow::PanelMembers(const char* panel) const {
  std::vector<std::string> names;
  for (const Command& row : app_->calc.commands.Rows())
    if (row.panel && std::string(row.panel) == panel) names.push_back(row.component);
  return names;
}

// Makes all the members before placing any, because the common width is known only after the last
// one. Filling goes row by row: with 6 columns, index 8 lands in row 1, column 2. `columns` must
// not be zero.
QWidget* MainWindow::ButtonPanel(const char* name, int columns,
                                 const std::vector<std::string>& members) {
  QFrame* panel = Frame(name, this);
  auto* grid = Tight(new QGridLayout(panel));
  std::vector<QWidget*> made;
  int width = 0;
  for (const std::string& m : members) {
    made.push_back(Make(m));
    width = std::max(width, made.back()->sizeHint().width());
  }
  // One width for the whole panel: the keys line up in columns.
  int i = 0;
  for (QWidget* w : made) {
    // Other kinds of widget keep their own width, though their size hints have counted towards the
    // common one.
    if (qobject_cast<QPushButton*>(w)) w->setMinimumWidth(width);
    grid->addWidget(w, i / columns, i % columns);
    ++i;
  }
  return panel;
}

QWidget* MainWindow::BuildCalculator() {
  auto* area = new QWidget(this);
  area->setObjectName("CalculatorArea");
  auto* top = Tight(new QVBoxLayout(area), 0);

  auto* title = new QHBoxLayout;
  title->setSpacing(6);
  title->addWidget(Make("Version"));
  // A long message may be cut rather than widen the window: each takes its
  // text's width while there is room, and shows all of it in its tooltip.
  for (const char* name : {"ERlabel", "ERhintlabel"}) {
    QWidget* line = Make(name);
    line->setMinimumWidth(1);
    line->setProperty("cut", true);
    title->addWidget(line, name == std::string_view("ERlabel") ? 0 : 1);
  }
  for (const char* l : {"LABELACTIONlabel", "ForthTypLabel"}) title->addWidget(Make(l));
  // The step counter holds ten digits and a sign without moving its neighbours.
  QWidget* steps = Make("Label3");
  steps->setMinimumWidth(steps->fontMetrics().horizontalAdvance("Execute -2147483648") + 4);
  title->addWidget(steps);
  title->addWidget(Make("UNDObutton"));
  regionsButton_ = new CaptionButton(this);
  regionsButton_->setObjectName("RegionsButton");
  regionsButton_->setText("regions \xE2\x96\xBE");
  regionsButton_->setToolTip("show or hide the regions beside the calculator (Ctrl+1 .. Ctrl+9)");
  regionsButton_->setFlat(true);
  regionsButton_->setFocusPolicy(Qt::NoFocus);
  title->addWidget(regionsButton_);
  top->addLayout(title);

  auto* body = new QHBoxLayout;
  body->setSpacing(4);
  top->addLayout(body, 1);

  // Left: angle and trigonometry, arithmetic and functions, the command row.
  auto* left = Tight(new QVBoxLayout, 0);
  auto* angle = new QHBoxLayout;
  auto* group = new QWidget(this);
  group->setObjectName("DEGPIadioGroup");
  auto* radios = Tight(new QHBoxLayout(group), 0);
  for (const char* r : {"DEGradiobutton", "PIradiobutton", "HyperRadiobutton"})
    radios->addWidget(Make(r));
  angle->addWidget(group);
  angle->addStretch(1);
  // How the views show numbers: the format and its digits.
  angle->addWidget(Make("VIEWFORMATcombobox"));
  QWidget* digits = Make("VIEWDIGITSedit");
  digits->setFixedWidth(Chars(3) + 12);
  angle->addWidget(digits);
  angle->addWidget(Make("VIEWDIGITSupdown"));
  angle->addWidget(Make("ERRlabel"));
  left->addLayout(angle);
  left->addWidget(ButtonPanel("Panel2", 6, PanelMembers("Panel2")));
  // Arithmetic first, then the functions, complex keys and the constants.
  left->addWidget(ButtonPanel(
      "Panel1", 7,
      Ordered(PanelMembers("Panel1"),
              {"PLUSbutton",      "MINUSbutton",      "MALbutton",      "SLASHbutton",
               "STARSLASHbutton", "PARbutton",        "QARbutton",      "ROOTbutton",
               "LNbutton",        "EHOCHXbutton",     "LOGbutton",      "GOLbutton",
               "YHOHXbutton",     "EINSDURCHXbutton", "MINUSXbutton",   "NULLbutton",
               "RECTbutton",      "POLARbutton",      "j2xbutton",      "x2jbutton",
               "NULL2Jbutton",    "DFRACbutton",      "DERFbutton",     "DROUNDbutton",
               "DFbutton",        "Cebutton",         "EINSPLUSbutton", "EINSMINUSbutton",
               "OMEGALbutton",    "OMEGACbuton"})));
  left->addWidget(ButtonPanel("CommandRow", 5, PanelMembers("CommandRow")));
  left->addStretch(1);
  body->addLayout(left);

  // Right: stack head, the stack view, the entry line, the stack row, RESTORE
  // with the cell kinds, the I-stack.
  auto* right = Tight(new QVBoxLayout, 0);
  QFrame* head = Frame("Panel7", this);
  auto* hl = Tight(new QHBoxLayout(head));
  hl->addWidget(DepthLabel(Make("STKDEPlabel")));
  QWidget* note = Make("Label2");
  note->setMinimumWidth(fontMetrics().horizontalAdvance("this is TOS"));
  hl->addWidget(note, 1);
  for (const std::string& k :
       Ordered(PanelMembers("Panel7"), {"KNULLstkbutton", "KEINSstkbutton", "KZWEIstkbutton",
                                        "KMINUS1stkbutton", "KTHOUSANDbutton", "KMILLIbutton"}))
    hl->addWidget(Make(k));
  hl->addWidget(Make("JCheckbox"));
  right->addWidget(head);
  QWidget* stack = Make("StackView");
  ListRoom(stack, 30, kStackLinesMin);
  right->addWidget(stack, 1);
  auto* entry = new QHBoxLayout;
  entry->setSpacing(2);
  QWidget* box = Make("ENTRYComboBox");
  box->setMinimumWidth(Chars(10));
  entry->addWidget(box, 1);
  for (const char* b : {"ENTRYbutton", "ENTRYpolbutton", "CLRENTYbutton"})
    entry->addWidget(Make(b));
  right->addLayout(entry);
  right->addWidget(ButtonPanel("StackRow", 4,
                               Ordered(PanelMembers("StackRow"),
                                       {"DROPbutton", "DUPbutton", "SWAPbutton", "OVERbutton",
                                        "OOVERbutton", "OVERPbutton", "ROT3button", "ROTbutton"})));
  auto* restore = new QHBoxLayout;
  restore->setSpacing(4);
  restore->addWidget(Make("RESTOREbutton"));
  restore->addWidget(ButtonPanel("Panel9", 4, PanelMembers("Panel9")));
  restore->addStretch(1);
  restore->addWidget(Make("ONEENTERcheckbox"));
  restore->addWidget(Make("CheckBox1"));
  right->addLayout(restore);
  QFrame* istack = Frame("Panel6", this);
  auto* il = Tight(new QHBoxLayout(istack));
  for (const std::string& k : PanelMembers("Panel6")) il->addWidget(Make(k));
  il->addStretch(1);
  il->addWidget(DepthLabel(Make("ISTACKlabel")));
  il->addWidget(Make("IstkdispCheckbutton"));
  right->addWidget(istack);
  body->addLayout(right, 1);
  return area;
}

QWidget* MainWindow::BuildRegisters() {
  QFrame* regs = Frame("Panel3", this);
  auto* rl = Tight(new QVBoxLayout(regs));
  auto* cmds = new QHBoxLayout;
  cmds->setSpacing(2);
  for (const char* b : {"ATbutton", "STOREbutton", "PSTOREbutton"}) cmds->addWidget(Make(b));
  cmds->addWidget(Make("STOREDROPCheckBox"));
  QWidget* name = Make("REGEDedit");
  name->setMinimumWidth(Chars(12));
  cmds->addWidget(name, 1);
  rl->addLayout(cmds);
  auto* keys = new QHBoxLayout;
  keys->setSpacing(1);
  for (int k = 0; k <= 9; ++k) keys->addWidget(Make("KR" + std::to_string(k) + "button"));
  keys->addStretch(1);
  rl->addLayout(keys);
  QWidget* view = Make("RegsView");
  // The value and, beside it, the register's name.
  ListRoom(view, 46, 6);
  rl->addWidget(view, 1);
  return regs;
}

QWidget* MainWindow::BuildHelp() {
  auto* box = new QWidget(this);
  box->setObjectName("HelpArea");
  auto* l = Tight(new QVBoxLayout(box), 0);
  QWidget* help = Make("HELPscreen");
  help->setFont(font());  // prose, not columns
  // Chars and the line spacing both use the window's font, which the help text has just been
  // given, so the minimum is about 30 characters by 6 lines of its own text.
  help->setMinimumSize(Chars(30), 6 * fontMetrics().lineSpacing());
  l->addWidget(help);
  return box;
}

QWidget* MainWindow::BuildKeyboard() {
  auto* box = new QWidget(this);
  box->setObjectName("KeyboardArea");
  auto* keyboard = Tight(new QHBoxLayout(box), 0);
  keyboard->setSpacing(4);
  // Handing Make over as a function registers the panels' controls in widgets_ and fresh_ as if
  // they had been made here.
  const WidgetMaker make = [this](const std::string& n) { return Make(n); };
  keyboard->addWidget(BuildLetterKeyboard(make, this), 0, Qt::AlignTop);
  keyboard->addWidget(BuildDigitBlock(make, this), 0, Qt::AlignTop);
  keyboard->addStretch(1);
  // Maximum keeps the box from growing taller than its size hint, so spare height does not pull
  // the keys apart.
  box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  return box;
}

QWidget* MainWindow::BuildPrintRegion() {
  QFrame* print = Frame("Panel8", this);
  auto* g = Tight(new QGridLayout(print));
  auto* modes = new QWidget(this);
  modes->setObjectName("PRINTradiogroup");
  auto* ml = Tight(new QHBoxLayout(modes), 0);
  for (const char* r :
       {"PRINToffRadiobutton", "PRINTradio1", "PRNloopradiobutton", "PRINTregisterRange"})
    ml->addWidget(Make(r));
  ml->addStretch(1);
  g->addWidget(modes, 0, 0, 1, 8);
  auto* formats = new QWidget(this);
  formats->setObjectName("RBPpformat");
  auto* fl = Tight(new QHBoxLayout(formats), 0);
  for (const char* r : {"RBGeneral", "RBExponent", "RBFixed", "RBNumber", "RBCurrency"})
    fl->addWidget(Make(r));
  fl->addStretch(1);
  g->addWidget(formats, 1, 0, 1, 8);
  // Each number with its caption: the register range, then the format's
  // precision and digits.
  const char* edits[4][3] = {{"from", "PRINTfromregEdit", "UpDown1"},
                             {"until", "PRINTuntilregEdit", "UpDown2"},
                             {"precision", "EditDezimals", "UpDown3"},
                             {"digits", "FditDecimals", "UpDown4"}};
  for (int i = 0; i < 4; ++i) {
    auto* caption = new QLabel(QString::fromLatin1(edits[i][0]), print);
    QWidget* e = Make(edits[i][1]);
    caption->setBuddy(e);
    e->setFixedWidth(Chars(4) + 12);
    const int row = 2 + i / 2, col = (i % 2) * 4;
    g->addWidget(caption, row, col);
    g->addWidget(e, row, col + 1);
    g->addWidget(Make(edits[i][2]), row, col + 2);
  }
  g->addWidget(Make("PRINT1button"), 4, 0, 1, 2);
  g->addWidget(Make("PWIN3checkbox"), 4, 2, 1, 3);
  g->addWidget(Make("DROPAFTERcheckbox"), 4, 5, 1, 3);
  auto* plot = new CaptionButton(this);
  plot->setObjectName("PLOTREGSbutton");
  plot->setText("plot");
  plot->setToolTip("plot the registers from..until: register number against value");
  connect(plot, &QPushButton::clicked, this, [this] { ShowRegisterPlot(); });
  g->addWidget(plot, 5, 0, 1, 2);
  g->setColumnStretch(7, 1);
  print->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  return print;
}

QWidget* MainWindow::BuildBits() {
  auto* box = new QWidget(this);
  box->setObjectName("BitsArea");
  auto* rows = Tight(new QVBoxLayout(box), 0);
  QWidget* bits = ButtonPanel(kBitsPanel, 6, PanelMembers(kBitsPanel));
  bits->setToolTip("bit operations on integers of 64 bits (two's complement)");
  rows->addWidget(bits);
  QWidget* series = ButtonPanel(kSeriesPanel, 4, PanelMembers(kSeriesPanel));
  series->setToolTip("the nearest value of a resistor series; degrees, minutes and seconds");
  rows->addWidget(series);
  box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  return box;
}

QWidget* MainWindow::BuildSolve() {
  QFrame* solve = Frame("SolveArea", this);
  auto* rows = Tight(new QVBoxLayout(solve));
  rows->addWidget(Make("SOLVEWORDlabel"));
  rows->addWidget(ButtonPanel(kSolvePanel, 3, PanelMembers(kSolvePanel)));
  // The statistics' register range, each number with its caption.
  auto* range = new QHBoxLayout;
  range->setSpacing(2);
  const char* edits[2][3] = {{"registers", "STATfromEdit", "STATfromUpDown"},
                             {"to", "STATuntilEdit", "STATuntilUpDown"}};
  for (const auto& e : edits) {
    auto* caption = new QLabel(QString::fromLatin1(e[0]), solve);
    QWidget* edit = Make(e[1]);
    caption->setBuddy(edit);
    edit->setFixedWidth(Chars(4) + 12);
    range->addWidget(caption);
    range->addWidget(edit);
    range->addWidget(Make(e[2]));
  }
  range->addStretch(1);
  rows->addLayout(range);
  rows->addWidget(ButtonPanel(kStatsPanel, 4, PanelMembers(kStatsPanel)));
  solve->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  return solve;
}

QWidget* MainWindow::BuildScriptRegion() {
  return BuildScriptPanel([this](const std::string& n) { return Make(n); }, this);
}

QWidget* MainWindow::BuildTables() {
  QFrame* tables = Frame("TABELLENbrett", this);
  auto* tg = Tight(new QGridLayout(tables));
  QWidget *plotA = nullptr, *plotB = nullptr;
  const char* names[2][4] = {
      {"TABELLE1button", "TABELLE1label", "TABELLE1ListBox", "TABELLE1edit"},
      {"TABELLE2button", "TABELLE2label", "TABELLE2ListBox", "TABELLE2edit"}};
  // Each table takes two grid columns, 0 and 1 for the first, 2 and 3 for the second. Its list,
  // edit line and plot area span both.
  for (int t = 0; t < 2; ++t) {
    tg->addWidget(Make(names[t][0]), 0, 2 * t);
    tg->addWidget(Make(names[t][1]), 0, 2 * t + 1);
    QWidget* list = Make(names[t][2]);
    ListRoom(list, 16, 4);
    tg->addWidget(list, 1, 2 * t, 1, 2);
    tg->addWidget(Make(names[t][3]), 2, 2 * t, 1, 2);
    // The table's plot goes here once the table holds lines.
    auto* area = new QWidget(tables);
    area->setObjectName(t == 0 ? "TABELLE1plotarea" : "TABELLE2plotarea");
    Tight(new QVBoxLayout(area), 0);
    tg->addWidget(area, 3, 2 * t, 1, 2);
    (t == 0 ? plotA : plotB) = area;
  }
  // ShowRegion refreshes the plots right after this region is first built, so the areas must be
  // handed over here, before the builder returns.
  tablePlots_->SetAreas(plotA, plotB);
  tg->setRowStretch(1, 1);
  // The plots get twice the share of spare height that the lists in row 1 get.
  tg->setRowStretch(3, 2);
  tg->setColumnStretch(1, 1);
  tg->setColumnStretch(3, 1);
  return tables;
}

QWidget* MainWindow::BuildStateFile() {
  auto* box = Frame("StateFileArea", this);
  auto* l = Tight(new QVBoxLayout(box));
  auto* row = new QHBoxLayout;
  row->addWidget(Make("varnexsavlabel"));
  row->addStretch(1);
  row->addWidget(Make("DONTbackupCheckBox"));
  l->addLayout(row);
  QWidget* probe = Make("Probe");
  ListRoom(probe, 30, 3);
  l->addWidget(probe, 1);
  return box;
}

QWidget* MainWindow::BuildTape() {
  // The panel keeps a reference-style link to one control, so TAPElist must exist in the engine's
  // table: the result of Find is dereferenced unchecked. Redraw reaches the panel through tape_
  // and skips it while that is null, which it is until the region is first shown.
  tape_ = new TapePanel(
      app_->timeline, *calc().controls.Find("TAPElist"), [this] { AfterEvent(); }, this);
  return tape_;
}

}  // namespace varnex
