// Look-up tables A and B: value lists read from *.RLIS text files, pulled onto
// the stack by line number (@A) or with linear interpolation (@B).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calculator.h"

namespace varnex {

// A lookup that read the table: where on the line numbers, and what it gave.
struct TableLookup {
  Ext x = 0;  // the line read, or the pointer when two lines were interpolated
  Cell value;
};

// The lines of a table file, held as the file's bytes and where each line
// starts: one buffer and four bytes a line, however many lines there are.
// Line k reads as the text between its start and its line end.
class TableLines {
 public:
  TableLines() = default;
  TableLines(std::initializer_list<std::string_view> lines);

  std::size_t size() const { return starts_.empty() ? 0 : starts_.size() - 1; }
  bool empty() const { return starts_.size() <= 1; }
  std::string_view operator[](std::size_t k) const;
  std::vector<std::string> Copy() const;

  // The lines of a file's bytes: CR, LF and CR LF end a line, and a final
  // line end starts no further line. False (out untouched) with why set for
  // more than kTableLinesMax lines or a line longer than kTableLineBytesMax.
  static bool Split(std::string bytes, TableLines& out, std::string& why);

 private:
  std::string bytes_;             // every line followed by its line end
  std::vector<uint32_t> starts_;  // each line's first byte, then the end of bytes_
};

// A straight line y = a + b x fitted through a table ("L.R."), drawn in its plot.
struct TableFit {
  Ext a = 0, b = 0;
};

// One table as its panel shows it.
struct TableList {
  TableLines lines;                   // the list box items, in file order, bytes as read
  int selected = -1;                  // the list box selection; -1 = none
  std::string label;                  // the file label
  std::string edit;                   // the line display: the clicked line with its number
  unsigned loads = 0;                 // counts the loads: the lines changed
  std::optional<TableLookup> lookup;  // the last lookup, none after a refusal
  std::string path;                   // the file the lines came from; empty: none
  std::optional<TableFit> fit;        // the last fit through the lines, until they change
};

// The table panel. Registers its commands and controls into the calculator it
// is built with; both live and die together in App.
class TableLists {
 public:
  explicit TableLists(Calculator& c);
  TableLists(const TableLists&) = delete;
  TableLists& operator=(const TableLists&) = delete;

  TableList A{{}, -1, "A-textfilename.RLIS", {}, 0, {}, {}, {}};  // TABELLE1...
  TableList B{{}, -1, "B-textfilename.RLIS", {}, 0, {}, {}, {}};  // TABELLE2...

  // The load button: the file dialog, then LoadFile; a cancel changes nothing.
  void Load(TableList& t);
  // Empties the list and fills it from the chosen file, its extension forced to
  // .RLIS; an unreadable file leaves the list empty and says so in a message.
  void LoadFile(TableList& t, const std::string& chosen);
  // A single click: selects the line and shows it with its number.
  void ListClick(TableList& t, int line);
  // The double click handler proper (the click on the line comes first): the
  // line's value text into the entry line.
  void ListDblClick(TableList& t);
  // Line k's value into target; false (target untouched) when it has no value text.
  bool LineValue(const TableList& t, int k, Cell& target) const;

  // The pointer tests of @A and @B: false (the message shown) when refused;
  // else the value waits for the command's click.
  bool TABELLEATApointer();
  bool TABELLEATBpointer();
  Outcome TABELLEATAbuttonClick();
  Outcome TABELLEATBbuttonClick();

 private:
  Cell pendingValue_{};
  int pendingLine_ = 0;
  std::optional<TableLookup> pendingLookup_;  // the mark the lookup leaves in the plot
  // The list, label and line display of table n ("1" or "2").
  void AddControls(TableList& t, const char* n);
  void Select(TableList& t, int line);
  // A refused lookup: the message, and no lookup point left in the plot.
  void Refuse(TableList& t, const std::string& message);

  Calculator& c_;
};

// The path as it is read: extension of the file name replaced by (or given)
// ".RLIS", then cut to 255 characters.
std::string RlisPath(const std::string& chosen);
// The file label for a path: the whole path up to 18 characters, else ".."
// and its last 19 characters.
std::string TableLabel(const std::string& path);
// A table holds at most this many lines (and kFileBytesMax bytes), each of
// at most this many bytes.
constexpr std::size_t kTableLinesMax = 1'000'000;
constexpr std::size_t kTableLineBytesMax = 4096;

}  // namespace varnex
