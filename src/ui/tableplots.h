// The plots under the two table lists: each built the first time its table
// holds lines while the tables region shows, redrawn when the table changes.
#pragma once

#include <QPointer>
#include <functional>

#include "engine/host.h"
#include "tables/table_plot.h"

class QWidget;

namespace varnex {

class PlotView;

class TablePlots {
 public:
  // shown: whether the tables region is on screen; grew: a plot was added.
  TablePlots(TableLists& tables, std::function<bool()> shown, std::function<void()> grew);
  // The boxes under table A's and table B's list that take their plots.
  void SetAreas(QWidget* a, QWidget* b);
  // After an event that touched the tables.
  void Refresh();

 private:
  struct Slot {
    TableList* table;
    const char* name;
    QPointer<QWidget> area;
    PlotView* view = nullptr;
    bool missing = false;  // the module is not there: said once, in the area
    unsigned loads = ~0u;  // the load whose values are read
    TableValues values;
  };
  TableLists& tables_;
  std::function<bool()> shown_;
  std::function<void()> grew_;
  Slot slots_[2];
};

}  // namespace varnex
