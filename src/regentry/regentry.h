// The register entry window (Form4): three entry lines, each bound to a
// register by number, that store an evaluated value straight into that
// register with CR, each with its own history. Line 0 also sets the
// register's print setting.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/calculator.h"

namespace varnex {

constexpr const char* kRegEntryCaption = "Varnex convenient register value input";
constexpr int kRegEntryHistoryMax = 36;

// What a line knows of its register: the value and settings when it was bound.
struct TEntryP {
  int32_t RegNo = 0;
  Cell Value = CellInit();
  RegSTyp Props;
};

// The window's model. Registers its controls (and CheckBox1 of the main
// window, which shows it) into the calculator it is built with.
class RegEntryWindow {
 public:
  explicit RegEntryWindow(Calculator& c);
  RegEntryWindow(const RegEntryWindow&) = delete;
  RegEntryWindow& operator=(const RegEntryWindow&) = delete;

  std::array<TEntryP, 3> EntryLines;
  std::array<std::string, 3> EditText{"000", "000", "000"};  // Edit1..Edit3
  std::array<std::string, 3> EntryText;                      // ENTRY1combobox..
  std::array<std::string, 3> NameLabel;                      // DESCRIPT1label..
  std::array<bool, 3> SkyBlue{};                             // panel k: text changed but not stored
  // The items of each entry line's combo box, newest first: what the history
  // file keeps.
  std::array<std::vector<std::string>, 3> Histories;
  int FloatFormatBar1 = 0;
  std::string FloatEdit1 = "11";  // Precision of line 0's register
  std::string FloatFdit1 = "2";   // Digits of line 0's register
  bool CheckBox1 = false;         // the window is shown

  // Creation: every line empty and light grey, histories empty (the history
  // file is read into them afterwards).
  void FormCreate();
  // The register number edit of line k changed: the line binds to that register.
  void ONeditChange(int k, const std::string& text);
  void ShowEntryLine(int k);
  // The entry text of line k changed (typed or chosen from the history).
  void ENTRYcomboboxChange(int k, const std::string& text);
  void ChooseHistoryItem(int k, int item);
  void FloatFormatBar1Change(int position);
  std::string FFLabel1() const;
  // CR in line k: evaluates the text and stores it into the line's register.
  void StoreEntryLine(int k);
  void EntryHistoryAdd(int k, int n, const std::string& t);
  // The arrows beside an edit: Edit1..3 (0..299), FloatEdit1 (1..17), FloatFdit1 (0..15).
  void UpDownStep(int updown, int delta);
  void UpDownSet(int updown, int position);
  int UpDownPosition(int updown) const;
  void F4OnChange(bool checked);

 private:
  void AddControls();
  void AddLineControls(int k);
  void AddUpDown(int updown);
  std::string& UpDownEdit(int updown);

  Calculator& c_;
};

// Keeps the digits of a digits-only edit, at most max of them.
std::string DigitsOnly(const std::string& text, std::size_t max);

}  // namespace varnex
