#include "app/app.h"

namespace varnex {

void App::FormCreate(std::optional<DataFiles> where) {
  files = std::move(where);
  // The calculator was built with its stacks and registers reset.
  if (files) persist.ReadAllFromFile(files->state);
  calc.StackRefresh();
  calc.RegViewRefresh();
  if (registerEntryHistories) {
    for (auto& h : *registerEntryHistories) h.clear();
    if (files) *registerEntryHistories = ReadHistoryFile(files->history);
  }
  calc.MarkDirty(rAll);
}

void App::FormClose() {
  if (!files) return;
  for (const std::string& m : persist.FormCloseQuery(*files)) calc.host.Message(m);
  std::string error;
  if (registerEntryHistories && !WriteHistoryFile(files->history, *registerEntryHistories, error))
    calc.host.Message("register entry history not saved: " + error);
}

}  // namespace varnex
