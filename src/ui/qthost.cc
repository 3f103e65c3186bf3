/*
 * Shows the engine's questions, messages and file choices as Qt dialogs over window_, and builds a
 * NumLocale from the system locale. Opening and saving both work out an extension, ask StartFolder
 * for a directory and leave the rest to Choose. Choose records the accepted file's folder, which
 * StartFolder reads for the next dialog of that extension. A cancelled dialog yields nullopt and
 * leaves the recorded folders unchanged.
 */
#include "ui/qthost.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>

#include "core/numlocale.h"

namespace varnex {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

Answer QtHost::Question(const std::string& caption, const std::string& text) {
  const auto b = QMessageBox::question(window_, Q(caption), Q(text),
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (b == QMessageBox::Yes) return Answer::Yes;
  if (b == QMessageBox::No) return Answer::No;
  // Escape or closing the box also ends here, since Qt maps both to the Cancel button.
  return Answer::Cancel;
}

void QtHost::Message(const std::string& text) {
  QMessageBox::information(window_, QStringLiteral("Varnex"), Q(text));
}

namespace {

// Both spellings of the extension, the given one first (a save dialog gives a
// typed name that one): a native dialog may match case-sensitively, the
// built-in one matches any case.
QStringList FiltersFor(const QString& ext) {
  if (ext.isEmpty()) return {QStringLiteral("*")};
  // "VSAV" gives "*.VSAV *.vsav"; a mixed "Txt" is not all upper case, so its second spelling is
  // "TXT".
  const QString other = ext == ext.toUpper() ? ext.toLower() : ext.toUpper();
  return {QStringLiteral("*.%1 *.%2").arg(ext, other), QStringLiteral("*")};
}

bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

}  // namespace

QString QtHost::StartFolder(const QString& kind, const QString& near) const {
  // A relative folder would resolve against the working directory, so it is passed over even if it
  // exists there.
  if (QDir::isAbsolutePath(near) && IsFolder(near)) return near;
  // A remembered folder that has since been removed fails IsFolder, and the search goes on to the
  // data folder.
  if (const auto at = lastFolder_.find(kind); at != lastFolder_.end() && IsFolder(at->second))
    return at->second;
  if (IsFolder(dataFolder_)) return QFileInfo(dataFolder_).absoluteFilePath();
  return QDir::homePath();
}

std::optional<std::string> QtHost::Choose(QFileDialog& dialog, const QString& ext) {
  const QString kind = ext.toUpper();
  dialog.setNameFilters(FiltersFor(ext));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString f = dialog.selectedFiles().first();
  // The upper-case key makes "vsav" and "VSAV" share one remembered folder.
  lastFolder_[kind] = QFileInfo(f).absolutePath();
  return f.toStdString();
}

std::optional<std::string> QtHost::OpenFile(const std::string& pattern) {
  const QFileInfo p(Q(pattern));
  QFileDialog dialog(window_);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // QFileInfo gives "." as the path of a bare name such as "*.VSAV", so without a slash an empty
  // folder is passed instead.
  dialog.setDirectory(
      StartFolder(p.suffix().toUpper(), pattern.find('/') != std::string::npos ? p.path() : ""));
  return Choose(dialog, p.suffix());
}

std::optional<std::string> QtHost::SaveFile(const std::string& pattern) {
  return SaveFileAs(std::string(), pattern, "." + QFileInfo(Q(pattern)).suffix().toStdString());
}

std::optional<std::string> QtHost::SaveFileAs(const std::string& title, const std::string& proposed,
                                              const std::string& defaultExt) {
  // The first character is dropped unchecked, so defaultExt must start with its dot: ".VSAV"
  // becomes "VSAV".
  const QString ext = Q(defaultExt).remove(0, 1);
  const QFileInfo p(Q(proposed));
  QFileDialog dialog(window_, Q(title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(ext);
  dialog.setDirectory(
      StartFolder(ext.toUpper(), proposed.find('/') != std::string::npos ? p.path() : ""));
  // A wildcard such as "*.VSAV", which SaveFile passes on, is not offered as a file name.
  if (!p.fileName().isEmpty() && !p.fileName().startsWith('*')) dialog.selectFile(p.fileName());
  return Choose(dialog, ext);
}

void QtHost::Focus(const std::string& component) {
  if (!window_) return;
  if (QWidget* w = window_->findChild<QWidget*>(Q(component))) w->setFocus();
}

NumLocale LocaleFromSystem() {
  const QLocale sys = QLocale::system();
  NumLocale loc;
  loc.decimalSep = sys.decimalPoint().toStdString();
  loc.thousandSep = sys.groupSeparator().toStdString();
  const QString symbol = sys.currencySymbol(QLocale::CurrencySymbol);
  if (!symbol.isEmpty()) loc.currency = symbol.toStdString();
  // Currency decimals: what the locale writes for a whole amount.
  const QString one = sys.toCurrencyString(1.0, symbol);
  const QString dec = sys.decimalPoint();
  // Counts the digits after the last decimal separator: "1.00 €" gives 2, the count stopping at
  // the space, while an amount written without a separator gives 0.
  const qsizetype at = one.lastIndexOf(dec);
  if (at >= 0) {
    int n = 0;
    for (qsizetype i = at + dec.size(); i < one.size() && one[i].isDigit(); ++i) ++n;
    loc.currencyDecimals = n;
  } else {
    loc.currencyDecimals = 0;
  }
  int pos = 0, neg = 0;
  // One positive and one negative sample are needed to tell the two formats; if they are not
  // recognised, NumLocale's own defaults stay.
  if (CurrencyCodesFromSamples(sys.toCurrencyString(1234.5, symbol).toStdString(),
                               sys.toCurrencyString(-1234.5, symbol).toStdString(), loc.currency,
                               pos, neg)) {
    loc.posCurrencyFormat = pos;
    loc.negCurrencyFormat = neg;
  }
  return loc;
}

}  // namespace varnex
