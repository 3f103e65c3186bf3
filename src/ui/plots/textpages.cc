/*
 * Lays out plain text lines on the pages of any paged device. Tabs are expanded first, because the
 * longest line in characters decides the font size. That size gives the lines per page and so the
 * page count, which each header needs before the first page is drawn. All measuring is done
 * against the device, so the same code serves a PDF and a printer.
 */
#include "ui/plots/textpages.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace varnex {

namespace {

// Tabs to blanks up to the next column of eight, so columns stay aligned.
QString Expanded(const std::string& line) {
  const QString in = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  if (!in.contains(QLatin1Char('\t'))) return in;
  QString out;
  for (QChar ch : in) {
    // After 3 characters a tab adds 5 blanks, after 8 a full 8.
    if (ch == QLatin1Char('\t'))
      out += QString(8 - out.size() % 8, QLatin1Char(' '));
    else
      out += ch;
  }
  return out;
}

QFont Fixed(qreal points) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
  // Unhinted advances: every character exactly one column wide on the page,
  // so columns stay aligned however long the line.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setPointSizeF(points);
  return f;
}

}  // namespace

bool DrawTextPages(QPagedPaintDevice& device, const std::vector<std::string>& lines,
                   const std::string& title) {
  QStringList text;
  qsizetype longest = 1;
  for (const std::string& l : lines) {
    text << Expanded(l);
    longest = std::max(longest, text.back().size());
  }
  QPainter p;
  if (!p.begin(&device)) return false;
  const QRectF page(QPointF(0, 0), QSizeF(p.viewport().size()));
  QFont body = Fixed(10);
  // Tries 10, 9.5 and so on down to 6.5 and stops at the first that fits; if none does, 6.5 stays.
  // In a fixed-pitch face a row of zeros measures any line of that length.
  for (qreal pt = 10; pt > 6; pt -= 0.5) {
    body = Fixed(pt);
    if (QFontMetricsF(body, &device).horizontalAdvance(QString(longest, QLatin1Char('0'))) <=
        page.width())
      break;
  }
  const QFont head = Fixed(std::min<qreal>(8, body.pointSizeF()));
  const QFontMetricsF bm(body, &device), hm(head, &device);
  const qreal rule = hm.lineSpacing() * 1.3;
  const qreal top = rule + bm.lineSpacing() * 0.5;  // half a line of air under the rule
  // At least 1, as the next line divides by it.
  const int perPage = std::max(1, static_cast<int>((page.height() - top) / bm.lineSpacing()));
  // Rounds up: 121 lines at 60 a page give 180 / 60 = 3. No lines still give one page with its
  // header.
  const int pages = std::max<int>(1, static_cast<int>((text.size() + perPage - 1) / perPage));
  const QString name = QString::fromStdString(title);
  for (int n = 0; n < pages; ++n) {
    // The painter has already begun the first page.
    if (n > 0 && !device.newPage()) return false;
    p.setFont(head);
    p.setPen(Qt::black);
    p.drawText(QPointF(0, hm.ascent()), name);
    const QString number = QStringLiteral("page %1 of %2").arg(n + 1).arg(pages);
    p.drawText(QPointF(page.width() - hm.horizontalAdvance(number), hm.ascent()), number);
    p.setPen(QPen(Qt::gray, 0));
    p.drawLine(QPointF(0, rule), QPointF(page.width(), rule));
    p.setPen(Qt::black);
    p.setFont(body);
    const int first = n * perPage;
    const int last = std::min<int>(static_cast<int>(text.size()), first + perPage);
    for (int i = first; i < last; ++i)
      p.drawText(QPointF(0, top + (i - first) * bm.lineSpacing() + bm.ascent()), text[i]);
  }
  // Ending the painter completes the output, so its result is the function's.
  return p.end();
}

}  // namespace varnex
