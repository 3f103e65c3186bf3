#include "ui/qthost.h"

#include <QFileDialog>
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
  return Answer::Cancel;
}

void QtHost::Message(const std::string& text) {
  QMessageBox::information(window_, QStringLiteral("Varnex"), Q(text));
}

std::optional<std::string> QtHost::OpenFile(const std::string& pattern) {
  const QString f = QFileDialog::getOpenFileName(window_, QString(), QString(),
                                                 Q(pattern) + QStringLiteral(";;*"));
  if (f.isEmpty()) return std::nullopt;
  return f.toStdString();
}

std::optional<std::string> QtHost::SaveFile(const std::string& pattern) {
  const QString f = QFileDialog::getSaveFileName(window_, QString(), QString(), Q(pattern));
  if (f.isEmpty()) return std::nullopt;
  return f.toStdString();
}

std::optional<std::string> QtHost::SaveFileAs(const std::string& title, const std::string& proposed,
                                              const std::string& defaultExt) {
  QFileDialog dialog(window_, Q(title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(Q(defaultExt).remove(0, 1));
  dialog.selectFile(Q(proposed));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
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
  const qsizetype at = one.lastIndexOf(dec);
  if (at >= 0) {
    int n = 0;
    for (qsizetype i = at + dec.size(); i < one.size() && one[i].isDigit(); ++i) ++n;
    loc.currencyDecimals = n;
  } else {
    loc.currencyDecimals = 0;
  }
  int pos = 0, neg = 0;
  if (CurrencyCodesFromSamples(sys.toCurrencyString(1234.5, symbol).toStdString(),
                               sys.toCurrencyString(-1234.5, symbol).toStdString(), loc.currency,
                               pos, neg)) {
    loc.posCurrencyFormat = pos;
    loc.negCurrencyFormat = neg;
  }
  return loc;
}

}  // namespace varnex
