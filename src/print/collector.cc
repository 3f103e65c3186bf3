/*
 * Collects print lines in memory, shows them through the controls of one form and saves them as
 * text or PDF. Changes to the lines end in Memo1Change, which refreshes the labels and marks the
 * print part for redrawing. unsaved_ is set by new or edited lines and cleared by an erase or a
 * successful write; QueryEnd relies on it. The controls' callbacks hold this, so the collector
 * must stay at its address as long as they can be called.
 */
#include "print/collector.h"

#include <algorithm>
#include <optional>

#include "core/atomic_file.h"
#include "print/print_file.h"

namespace varnex {

PrintCollector::PrintCollector(Calculator& c) : c_(c) { AddControls(); }

std::string PrintCollector::Text() const {
  std::string t;
  // Breaks go between lines and not after the last, which is the form SetText splits again.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i) t += '\n';
    t += lines_[i];
  }
  return t;
}

void PrintCollector::AppendPrintLine(const std::string& text) {
  // One print line stays one memo line, whatever its legend holds.
  std::string line = text;
  std::replace(line.begin(), line.end(), '\r', ' ');
  std::replace(line.begin(), line.end(), '\n', ' ');
  lines_.push_back(std::move(line));
  unsaved_ = true;
  Memo1Change(cursor);
}

void PrintCollector::SetText(const std::string& text, int pos) {
  // The old lines are kept for the comparison below; the clear is needed because a moved-from
  // vector has no promised content.
  std::vector<std::string> before = std::move(lines_);
  lines_.clear();
  if (!text.empty()) {
    std::size_t start = 0;
    while (true) {
      const std::size_t end = text.find('\n', start);
      // Without a further break the count is npos and substr takes the rest. A final break gives
      // one more, empty line: "a\n" becomes "a" and "".
      std::string line = text.substr(start, end == std::string::npos ? end : end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_.push_back(std::move(line));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  // Setting the same text again leaves the flag as it was, and a text edited down to nothing has
  // nothing to save.
  if (lines_ != before) unsaved_ = !lines_.empty();
  Memo1Change(pos);
}

void PrintCollector::Memo1Change(int pos) {
  cursor = std::max(pos, 0);
  TOTALlINESlabel = "lines" + IntText7(static_cast<int32_t>(lines_.size()));
  THISPAGELINESliabe = "Pos=" + IntText7(cursor);
  c_.MarkDirty(rPrint);
}

void PrintCollector::PButtonClick() {
  lines_.clear();
  unsaved_ = false;
  Memo1Change(0);
}

// The typed text does not reach fileName; the redraw shows the stored name.
void PrintCollector::PRINTFILEnameEditChange() { c_.MarkDirty(rPrint); }

std::string PrintCollector::ProposedName() const { return ChangeFileExt(fileName, ".txt"); }

void PrintCollector::WRITETOFILEButtonClick() {
  if (lines_.empty()) return;
  const std::string proposed = ProposedName();
  c_.host.Message(kOverwriteWarning);
  const std::optional<std::string> chosen = c_.host.SaveFileAs(kSaveDialogTitle, proposed, ".txt");
  // A cancelled dialog leaves fileName and unsaved_ as they were, so QueryEnd still reports
  // unsaved lines.
  if (!chosen || chosen->empty()) return;
  fileName = Utf8LeftBytes(*chosen, kMaxText);
  c_.MarkDirty(rPrint);
  WriteTo(fileName);
}

bool PrintCollector::WriteTo(const std::string& path) {
  std::string error;
  if (WriteLinesAtomic(path, lines_, error)) {
    unsaved_ = false;
    return true;
  }
  // unsaved_ is not touched on failure, so the next close asks again.
  c_.host.Message(error);
  return false;
}

namespace {
std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

std::string PrintCollector::PageTitle() const { return FileNameOf(fileName); }

void PrintCollector::PDFbuttonClick(const PdfRenderer& render) {
  if (lines_.empty()) return;
  const std::optional<std::string> chosen =
      c_.host.SaveFileAs(kPdfDialogTitle, ChangeFileExt(fileName, ".pdf"), ".pdf");
  if (!chosen || chosen->empty()) return;
  std::string pdf, error;
  // The target is written only after rendering succeeded, and either step leaves its reason in
  // error. A PDF counts as saving the lines, though fileName keeps its old value.
  if (render(lines_, FileNameOf(*chosen), pdf, error) && WriteFileAtomic(*chosen, pdf, error)) {
    unsaved_ = false;
  } else {
    c_.host.Message(error);
  }
}

// The form is hidden whatever QueryEnd answers. Lines that were not saved stay in memory with
// their flag set.
void PrintCollector::FormClose() {
  QueryEnd();
  visible = false;
  c_.MarkDirty(rPrint);
}

// True means nothing is left unsaved. A cancelled dialog or a failed write gives false, which lets
// a caller hold off the end.
bool PrintCollector::QueryEnd() {
  if (unsaved_) WRITETOFILEButtonClick();
  return !unsaved_;
}

void PrintCollector::AddControls() {
  Control form = WindowControl("Form3", rPrint);
  form.form = "Form3";
  form.text = [] { return std::string(kCollectorCaption); };
  form.visible = [this] { return visible; };
  c_.controls.Add(std::move(form));

  Control memo = MemoControl("Memo1", rPrint);
  memo.form = "Form3";
  memo.lines = [this] { return lines_; };
  memo.text = [this] { return Text(); };
  // The user's edit: the memo's whole new text.
  memo.type = [this](const std::string& t) { SetText(t, cursor); };
  memo.edit = memo.type;
  // A click into the memo at a character position.
  memo.select = [this](int pos) { Memo1Change(pos); };
  c_.controls.Add(std::move(memo));

  // Each label's callback copies the pointer to the member, not the loop's own binding, which is
  // gone after the pass. The text is read at each call and so follows Memo1Change.
  for (auto [name, field] : {std::pair{"TOTALlINESlabel", &TOTALlINESlabel},
                             std::pair{"THISPAGELINESliabe", &THISPAGELINESliabe}}) {
    Control l = LabelControl(name, rPrint);
    l.form = "Form3";
    l.text = [p = field] { return *p; };
    c_.controls.Add(std::move(l));
  }

  Control erase = ButtonControl("SpeedButton1", rPrint);
  erase.form = "Form3";
  erase.text = [] { return std::string("erase"); };
  erase.click = [this] { PButtonClick(); };
  c_.controls.Add(std::move(erase));

  Control write = ButtonControl("WRITETOFILEButton", rPrint);
  write.form = "Form3";
  write.text = [] { return std::string("write"); };
  write.click = [this] { WRITETOFILEButtonClick(); };
  c_.controls.Add(std::move(write));

  Control name = EditControl("PRINTFILEnameEdit", rPrint);
  name.form = "Form3";
  name.text = [this] { return fileName; };
  name.type = [this](const std::string&) { PRINTFILEnameEditChange(); };
  name.edit = name.type;
  c_.controls.Add(std::move(name));
}

}  // namespace varnex
