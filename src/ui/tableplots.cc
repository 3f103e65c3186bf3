/*
 * Keeps one slot per table with its area, plot view and last values read. Refresh does the work
 * for both: it creates a view when first needed, reads the values again after a new load, and
 * draws. SetAreas must come first, since a slot without an area is skipped.
 */
#include "ui/tableplots.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

#include "ui/plots_api.h"

namespace varnex {

TablePlots::TablePlots(TableLists& tables, std::function<bool()> shown, std::function<void()> grew)
    : tables_(tables),
      shown_(std::move(shown)),
      grew_(std::move(grew)),
      slots_{{&tables.A, "TABELLE1plot", {}, nullptr, false, ~0u, {}},
             {&tables.B, "TABELLE2plot", {}, nullptr, false, ~0u, {}}} {}

void TablePlots::SetAreas(QWidget* a, QWidget* b) {
  slots_[0].area = a;
  slots_[1].area = b;
}

void TablePlots::Refresh() {
  if (!shown_()) return;
  for (Slot& s : slots_) {
    // Empty lines hold back only the creation of a view; once it exists, an emptied table is drawn
    // too.
    if (!s.area || (!s.view && (s.table->lines.empty() || s.missing))) continue;
    if (!s.view) {
      std::string why;
      const PlotsModule* m = Plots(&why);
      if (!m) {
        s.missing = true;
        auto* note = new QLabel(QString::fromStdString("no plot: " + why), s.area);
        note->setWordWrap(true);
        s.area->layout()->addWidget(note);
        continue;
      }
      s.view = m->newPlot(s.area, s.name);
      s.area->layout()->addWidget(s.view);
      grew_();
    }
    // The values are read again only when the load count has moved, but the plot is drawn on every
    // call.
    if (s.loads != s.table->loads) {
      s.values = ReadTableValues(tables_, *s.table);
      s.loads = s.table->loads;
    }
    s.view->Show(TablePlot(s.values, *s.table));
  }
}

}  // namespace varnex
