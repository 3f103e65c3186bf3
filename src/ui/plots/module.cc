// The module's entry point: plots, PDF and the print dialog.
#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include "ui/plots/chartplot.h"
#include "ui/plots/textpages.h"
#include "ui/plots_api.h"

namespace varnex {

namespace {

// The parent owns the plot; callers see it only as a PlotView.
PlotView* NewPlot(QWidget* parent, const char* objectName) {
  auto* p = new ChartPlot(parent);
  p->setObjectName(QString::fromUtf8(objectName));
  return p;
}

// Left, top, right, bottom; shared by the PDF and the printer.
const QMarginsF kMarginsMm(18, 15, 15, 15);

bool RenderPdf(const std::vector<std::string>& lines, const std::string& title, std::string& pdf,
               std::string& error) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block ends the writer's life before the buffer is read.
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setTitle(QString::fromStdString(title));
    writer.setCreator(QStringLiteral("Varnex"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, kMarginsMm,
                                     QPageLayout::Millimeter));
    if (!DrawTextPages(writer, lines, title)) {
      // On failure pdf keeps what it held; on success error does.
      error = "the PDF could not be drawn";
      return false;
    }
  }
  pdf = buffer.data().toStdString();
  return true;
}

bool Print(QWidget* parent, const std::vector<std::string>& lines, const std::string& title) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(title));
  // Set before the dialog opens, so it starts from these margins.
  printer.setPageMargins(kMarginsMm, QPageLayout::Millimeter);
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("print"));
  // Cancelling and a failed drawing both return false.
  if (dialog.exec() != QDialog::Accepted) return false;
  return DrawTextPages(printer, lines, title);
}

// The order must match the fields of PlotsModule; the loader checks the first before it uses the
// rest.
const PlotsModule kModule{kPlotsAbi, &NewPlot, &RenderPdf, &Print};

}  // namespace

}  // namespace varnex

// C linkage keeps the name unmangled, since the loader looks it up as a string, and default
// visibility exports it.
extern "C" __attribute__((visibility("default"))) const varnex::PlotsModule* varnex_plots_module() {
  return &varnex::kModule;
}
