// The main window's layout: a desk pad of 1200 x 800 whose top-left corner is
// the calculator proper. Enlarging the window uncovers whole regions; a region
// shows only when it fits the window entirely, so nothing is ever cut.
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/keyboardpanel.h"
#include "ui/mainwindow.h"
#include "ui/scriptpanel.h"

namespace varnex {

namespace {

constexpr int kButtonHeight = 21;

QFrame* Frame(const char* name, QWidget* parent) {
  auto* f = new QFrame(parent);
  if (name) f->setObjectName(name);
  f->setFrameShape(QFrame::StyledPanel);
  return f;
}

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
  for (const char* name : order)
    if (auto it = std::find(members.begin(), members.end(), name); it != members.end()) {
      out.push_back(*it);
      members.erase(it);
    }
  out.insert(out.end(), members.begin(), members.end());
  return out;
}

}  // namespace

int MainWindow::CaptionWidth(const std::string& component) const {
  const QFontMetrics fm(font());
  int w = 0;
  if (const Command* row = app_->calc.commands.ByComponent(component)) {
    w = fm.horizontalAdvance(QString::fromStdString(row->caption));
    if (row->hypCaption)
      w = std::max(w, fm.horizontalAdvance(QString::fromStdString(row->hypCaption)));
  } else if (const Control* c = app_->calc.controls.Find(component); c && c->text) {
    w = fm.horizontalAdvance(QString::fromStdString(c->text()));
  }
  return w + 10;  // the button's frame and a little air
}

std::vector<std::string> MainWindow::PanelMembers(const char* panel) const {
  std::vector<std::string> names;
  for (const Command& row : app_->calc.commands.Rows())
    if (row.panel && std::string(row.panel) == panel) names.push_back(row.component);
  return names;
}

QWidget* MainWindow::ButtonPanel(const char* name, int columns,
                                 const std::vector<std::string>& members, int minWidth) {
  QFrame* panel = Frame(name, this);
  auto* grid = Tight(new QGridLayout(panel));
  int width = minWidth;
  for (const std::string& m : members) width = std::max(width, CaptionWidth(m));
  int i = 0;
  for (const std::string& m : members) {
    QWidget* w = Make(m);
    if (qobject_cast<QPushButton*>(w)) w->setFixedSize(width, kButtonHeight);
    grid->addWidget(w, i / columns, i % columns);
    ++i;
  }
  return panel;
}

QWidget* MainWindow::Button(const std::string& name, int minWidth) {
  QWidget* w = Make(name);
  w->setFixedSize(std::max(minWidth, CaptionWidth(name)), kButtonHeight);
  return w;
}

void MainWindow::BuildCanvas(QWidget* canvas) {
  struct Place {
    QWidget* region;
    QRect at;
  };
  const Place places[] = {
      {BuildCalculator(), QRect(2, 2, 621, 341)},
      {BuildRegisters(), QRect(628, 2, 290, 341)},
      {BuildHelp(), QRect(922, 2, 275, 341)},
      {BuildKeyboardAndPrint(), QRect(2, 348, 380, 450)},
      {BuildScriptRegion(), QRect(386, 348, 330, 450)},
      {BuildTables(), QRect(720, 348, 477, 300)},
      {BuildStateFile(), QRect(720, 652, 477, 146)},
  };
  for (const Place& p : places) {
    p.region->setParent(canvas);
    p.region->setGeometry(p.at);
    regions_.push_back(p.region);
  }
}

void MainWindow::ShowFittingRegions() {
  const QRect client(0, 0, centralWidget()->width(), centralWidget()->height());
  for (QWidget* r : regions_) r->setVisible(client.contains(r->geometry()));
}

QWidget* MainWindow::BuildCalculator() {
  auto* area = new QWidget(this);
  area->setObjectName("CalculatorArea");
  auto* top = Tight(new QVBoxLayout(area), 0);

  auto* title = new QHBoxLayout;
  title->setSpacing(6);
  title->addWidget(Make("Version"));
  title->addWidget(Make("ERlabel"), 1);
  for (const char* l : {"LABELACTIONlabel", "ForthTypLabel", "Label3"}) title->addWidget(Make(l));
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
  angle->addWidget(Make("ERRlabel"));
  left->addLayout(angle);
  left->addWidget(ButtonPanel("Panel2", 6, PanelMembers("Panel2"), 44));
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
               "OMEGALbutton",    "OMEGACbuton"}),
      38));
  left->addWidget(ButtonPanel("CommandRow", 5, PanelMembers("CommandRow"), 52));
  left->addStretch(1);
  body->addLayout(left);

  // Right: stack head, the stack view, the entry line, the stack row, RESTORE
  // with the cell kinds, the I-stack.
  auto* right = Tight(new QVBoxLayout, 0);
  QFrame* head = Frame("Panel7", this);
  auto* hl = Tight(new QHBoxLayout(head));
  QWidget* depth = Make("STKDEPlabel");
  depth->setMinimumWidth(26);
  hl->addWidget(depth);
  QWidget* note = Make("Label2");
  note->setMinimumWidth(64);
  hl->addWidget(note, 1);
  for (const std::string& k :
       Ordered(PanelMembers("Panel7"), {"KNULLstkbutton", "KEINSstkbutton", "KZWEIstkbutton",
                                        "KMINUS1stkbutton", "KTHOUSANDbutton", "KMILLIbutton"}))
    hl->addWidget(Button(k, 26));
  hl->addWidget(Make("JCheckbox"));
  right->addWidget(head);
  right->addWidget(Make("StackView"), 1);
  auto* entry = new QHBoxLayout;
  entry->setSpacing(2);
  entry->addWidget(Make("ENTRYComboBox"), 1);
  for (const char* b : {"ENTRYbutton", "ENTRYpolbutton", "CLRENTYbutton"})
    entry->addWidget(Button(b, 40));
  right->addLayout(entry);
  right->addWidget(ButtonPanel(
      "StackRow", 4,
      Ordered(PanelMembers("StackRow"), {"DROPbutton", "DUPbutton", "SWAPbutton", "OVERbutton",
                                         "OOVERbutton", "OVERPbutton", "ROT3button", "ROTbutton"}),
      60));
  auto* restore = new QHBoxLayout;
  restore->setSpacing(4);
  restore->addWidget(Button("RESTOREbutton", 60));
  restore->addWidget(ButtonPanel("Panel9", 4, PanelMembers("Panel9"), 22));
  restore->addStretch(1);
  restore->addWidget(Make("CheckBox1"));
  right->addLayout(restore);
  QFrame* istack = Frame("Panel6", this);
  auto* il = Tight(new QHBoxLayout(istack));
  for (const std::string& k : PanelMembers("Panel6")) il->addWidget(Button(k, 28));
  il->addStretch(1);
  il->addWidget(Make("ISTACKlabel"));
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
  for (const char* b : {"ATbutton", "STOREbutton", "PSTOREbutton"}) cmds->addWidget(Button(b, 30));
  cmds->addWidget(Make("STOREDROPCheckBox"));
  cmds->addWidget(Make("REGEDedit"), 1);
  rl->addLayout(cmds);
  auto* keys = new QHBoxLayout;
  keys->setSpacing(1);
  for (int k = 0; k <= 9; ++k) keys->addWidget(Button("KR" + std::to_string(k) + "button", 26));
  keys->addStretch(1);
  rl->addLayout(keys);
  rl->addWidget(Make("RegsView"), 1);
  return regs;
}

QWidget* MainWindow::BuildHelp() {
  auto* box = new QWidget(this);
  auto* l = Tight(new QVBoxLayout(box), 0);
  QWidget* help = Make("HELPscreen");
  help->setFont(font());  // prose, not columns
  l->addWidget(help);
  return box;
}

QWidget* MainWindow::BuildKeyboardAndPrint() {
  auto* box = new QWidget(this);
  auto* col = Tight(new QVBoxLayout(box), 0);
  auto* keyboard = new QHBoxLayout;
  keyboard->setSpacing(4);
  const WidgetMaker make = [this](const std::string& n) { return Make(n); };
  keyboard->addWidget(BuildLetterKeyboard(make, this));
  keyboard->addWidget(BuildDigitBlock(make, this), 0, Qt::AlignTop);
  keyboard->addStretch(1);
  col->addLayout(keyboard);
  col->addWidget(BuildPrintRegion());
  col->addStretch(1);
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
  g->addWidget(modes, 0, 0, 1, 6);
  auto* formats = new QWidget(this);
  formats->setObjectName("RBPpformat");
  auto* fl = Tight(new QHBoxLayout(formats), 0);
  for (const char* r : {"RBGeneral", "RBExponent", "RBFixed", "RBNumber", "RBCurrency"})
    fl->addWidget(Make(r));
  g->addWidget(formats, 1, 0, 1, 6);
  const char* edits[4][2] = {{"PRINTfromregEdit", "UpDown1"},
                             {"PRINTuntilregEdit", "UpDown2"},
                             {"EditDezimals", "UpDown3"},
                             {"FditDecimals", "UpDown4"}};
  for (int i = 0; i < 4; ++i) {
    QWidget* e = Make(edits[i][0]);
    e->setFixedWidth(44);
    g->addWidget(e, 2 + i / 2, (i % 2) * 3);
    g->addWidget(Button(edits[i][1], 22), 2 + i / 2, (i % 2) * 3 + 1);
  }
  g->addWidget(Button("PRINT1button", 50), 4, 0, 1, 2);
  g->addWidget(Make("PWIN3checkbox"), 4, 2, 1, 2);
  g->addWidget(Make("DROPAFTERcheckbox"), 4, 4, 1, 2);
  g->setColumnStretch(5, 1);
  return print;
}

QWidget* MainWindow::BuildScriptRegion() {
  return BuildScriptPanel([this](const std::string& n) { return Make(n); }, this);
}

QWidget* MainWindow::BuildTables() {
  QFrame* tables = Frame("TABELLENbrett", this);
  auto* tg = Tight(new QGridLayout(tables));
  const char* names[2][4] = {
      {"TABELLE1button", "TABELLE1label", "TABELLE1ListBox", "TABELLE1edit"},
      {"TABELLE2button", "TABELLE2label", "TABELLE2ListBox", "TABELLE2edit"}};
  for (int t = 0; t < 2; ++t) {
    tg->addWidget(Button(names[t][0], 44), 0, 2 * t);
    tg->addWidget(Make(names[t][1]), 0, 2 * t + 1);
    tg->addWidget(Make(names[t][2]), 1, 2 * t, 1, 2);
    tg->addWidget(Make(names[t][3]), 2, 2 * t, 1, 2);
  }
  tg->setColumnStretch(1, 1);
  tg->setColumnStretch(3, 1);
  return tables;
}

QWidget* MainWindow::BuildStateFile() {
  auto* box = Frame(nullptr, this);
  auto* l = Tight(new QVBoxLayout(box));
  auto* row = new QHBoxLayout;
  row->addWidget(Make("varnexsavlabel"));
  row->addStretch(1);
  row->addWidget(Make("DONTbackupCheckBox"));
  l->addLayout(row);
  l->addWidget(Make("Probe"), 1);
  return box;
}

}  // namespace varnex
