/*
 * Gives controls their screen reader names from a fixed table of component names. NameForReaders
 * looks the component up through HeldName and sets the result on the widget. NameLabel instead
 * gets the held text from its caller and joins the shown value to it, so it must be called again
 * whenever that value changes. A component that is not in the table yields an empty string, which
 * both take as an order to leave the accessible name alone.
 */
#include "ui/accessnames.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <string_view>

namespace varnex {

namespace {

struct Held {
  std::string_view component;
  const char* name;
};

// HeldName searches from the top and takes the first match, so a second entry for the same
// component would have no effect. Entries are written without a window prefix, and their names
// must stay within Latin-1, as which they are converted.
constexpr Held kHeld[] = {
    {"ERlabel", "error"},
    {"ERhintlabel", "why"},
    {"LABELACTIONlabel", "pending action"},
    {"ForthTypLabel", "line kind"},
    {"Label2", "note"},
    {"Label3", "step counter"},
    {"STKDEPlabel", "stack depth"},
    {"ISTACKlabel", "I-stack depth"},
    {"StackView", "stack"},
    {"VIEWFORMATcombobox", "view format"},
    {"VIEWDIGITSedit", "view digits"},
    {"SOLVEWORDlabel", "the word of f(x)"},
    {"STATfromEdit", "statistics from register"},
    {"STATuntilEdit", "statistics until register"},
    {"ENTRYComboBox", "entry line"},
    {"REGEDedit", "register name"},
    {"RegsView", "registers"},
    {"HELPscreen", "help"},
    {"PRINTfromregEdit", "print from register"},
    {"PRINTuntilregEdit", "print until register"},
    {"EditDezimals", "print precision"},
    {"FditDecimals", "print digits"},
    {"SCRIPTlistbox", "script"},
    {"WORDcombobox", "word line"},
    {"SLINENOlabel", "line"},
    {"SCALLlabel", "call"},
    {"FROMlabel", "from"},
    {"TOlabel", "to"},
    {"CompIXlabel", "serial"},
    {"SCRIPTFNlabel", "script file"},
    {"TABELLE1label", "table A file"},
    {"TABELLE2label", "table B file"},
    {"TABELLE1ListBox", "table A"},
    {"TABELLE2ListBox", "table B"},
    {"TABELLE1edit", "table A line"},
    {"TABELLE2edit", "table B line"},
    {"Probe", "state file"},
    {"TAPElist", "paper tape"},
    {"MODIFYodimbutton", "plain value"},
    {"SPACEbutton", "blank"},
    {"Edit1", "register of line 0"},
    {"Edit2", "register of line 1"},
    {"Edit3", "register of line 2"},
    {"DESCRIPT1label", "name of line 0's register"},
    {"DESCRIPT2label", "name of line 1's register"},
    {"DESCRIPT3label", "name of line 2's register"},
    {"ENTRY1combobox", "register entry line 0"},
    {"ENTRY2combobox", "register entry line 1"},
    {"ENTRY3combobox", "register entry line 2"},
    {"FloatFormatBar1", "print format of line 0"},
    {"FloatEdit1", "print precision of line 0"},
    {"FloatFdit1", "print digits of line 0"},
    {"SpeedButton1", "erase"},
    {"Memo1", "print text"},
    {"PRINTFILEnameEdit", "print file"},
};

}  // namespace

// Only the part up to the first dot is dropped: a prefixed "X.Memo1" is looked up as "Memo1" and
// gives "print text".
QString HeldName(const std::string& component) {
  const std::size_t dot = component.find('.');
  // The cut is made on a string_view because substr on the string itself would return a temporary
  // and leave bare dangling.
  const std::string_view bare = dot == std::string::npos
                                    ? std::string_view(component)
                                    : std::string_view(component).substr(dot + 1);
  for (const Held& h : kHeld)
    if (h.component == bare) return QString::fromLatin1(h.name);
  return {};
}

void NameForReaders(QWidget* w, const std::string& component) {
  const QString held = HeldName(component);
  if (!held.isEmpty()) {
    w->setAccessibleName(held);
    // The editor inside an editable combo box is a widget of its own that readers meet separately;
    // lineEdit() is null when the box is not editable.
    if (auto* box = qobject_cast<QComboBox*>(w); box && box->lineEdit())
      box->lineEdit()->setAccessibleName(held);
  }
  // The description is the tooltip, as Qt reads it when none is set (but for
  // views): an accessible object is made only when a reader asks, not for
  // every key at start.
  if (qobject_cast<QAbstractItemView*>(w) && !w->toolTip().isEmpty())
    w->setAccessibleDescription(w->toolTip());
}

void NameLabel(QLabel* label, const QString& held, const QString& text) {
  if (held.isEmpty()) return;
  // A value of blanks only counts as none, so the label reads "error" and not "error: ".
  const QString shown = text.trimmed();
  label->setAccessibleName(shown.isEmpty() ? held : held + ": " + shown);
}

}  // namespace varnex
