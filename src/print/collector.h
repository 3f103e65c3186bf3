// The print collector "Printer text prepare": the text model of the second
// window. The print commands put their lines here; the user edits them and
// writes them to a text file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/calculator.h"

namespace varnex {

constexpr const char* kCollectorCaption = "Printer text prepare";
constexpr const char* kDefaultPrintFile = "Varnexprint.txt";
constexpr const char* kOverwriteWarning =
    "Take care with the filename: Varnex overwrites an existing file";
constexpr const char* kSaveDialogTitle = "file save as";
constexpr const char* kPdfDialogTitle = "PDF save as";

// Pages of text as a PDF: the lines under a header with title and page
// number, the file's bytes into pdf; false with error when drawing failed.
using PdfRenderer =
    std::function<bool(const std::vector<std::string>& lines, const std::string& title,
                       std::string& pdf, std::string& error)>;

class PrintCollector {
 public:
  // FormCreate: an empty memo and the default file name; hidden.
  explicit PrintCollector(Calculator& c);
  PrintCollector(const PrintCollector&) = delete;
  PrintCollector& operator=(const PrintCollector&) = delete;

  // The lines of Memo1, one print line each.
  const std::vector<std::string>& Lines() const { return lines_; }
  // The memo's text as one string, lines joined by "\n".
  std::string Text() const;
  // Adds text as the new last line: the only way in for the print commands.
  void AppendPrintLine(const std::string& text);
  // The user edited the memo: its whole text, lines split at line ends.
  void SetText(const std::string& text, int cursor);

  // Memo1Change (also a click into the memo): both counter labels, with the
  // cursor at this character position.
  void Memo1Change(int cursor);
  // OnMwmo1KeyDown: the counters with the position before the key acts.
  void OnMwmo1KeyDown(int cursor) { Memo1Change(cursor); }
  // PButtonClick: the memo is emptied at once, without a question.
  void PButtonClick();
  // PRINTFILEnameEditChange: typing is undone; the stored name comes back, selected.
  void PRINTFILEnameEditChange();
  // WRITETOFILEButtonClick: warning, save dialog, then the file. Nothing on an
  // empty memo. A failed write says why in a message and keeps the memo.
  void WRITETOFILEButtonClick();
  // FormClose: the write steps when the memo holds lines that were never
  // saved, then hidden (the text stays for the next time).
  void FormClose();
  // The end of the program: the write steps when the memo holds lines that
  // were never saved. False when they still are (the save dialog cancelled, or
  // the file not written): the end is then cancelled, so the text is never lost.
  bool QueryEnd();
  // Writes the memo to path; false (with a message) when it could not.
  bool WriteTo(const std::string& path);
  // Whether the memo holds text that no write (print file or PDF) has saved.
  bool Unsaved() const { return unsaved_; }

  // The name the next save dialog proposes.
  std::string ProposedName() const;

  // The PDF button: nothing on an empty memo; else the save dialog proposing
  // the print file's name with ".pdf", then the pages written whole to the
  // chosen file, titled with its name. A failure says why in a message; the
  // memo, the print file's name and a file already there stay as they were.
  void PDFbuttonClick(const PdfRenderer& render);
  // The header of printed pages: the print file's name without its folder.
  std::string PageTitle() const;

  bool visible = false;  // Form3 shown
  void Show() {
    visible = true;
    c_.MarkDirty(rPrint);
  }
  std::string fileName = kDefaultPrintFile;
  std::string TOTALlINESlabel = "lines";
  std::string THISPAGELINESliabe = "cursor";
  int cursor = 0;  // character position of the memo's cursor

 private:
  void AddControls();
  Calculator& c_;
  std::vector<std::string> lines_;
  bool unsaved_ = false;
};

}  // namespace varnex
