#include "app/app.h"

namespace varnex {

static_assert(kHistoryFileItems == kRegEntryHistoryMax, "the file keeps what the window keeps");

void App::FormCreate(std::optional<DataFiles> where) {
  files = std::move(where);
  // The calculator was built with its stacks and registers reset.
  if (files) persist.ReadAllFromFile(files->state);
  calc.StackRefresh();
  calc.RegViewRefresh();
  regEntry.Histories = files ? ReadHistoryFile(files->history) : EntryHistories{};
  calc.MarkDirty(rAll);
}

void App::FormClose() {
  if (!files) return;
  for (const std::string& m : persist.FormCloseQuery(*files)) calc.host.Message(m);
  std::string error;
  if (!WriteHistoryFile(files->history, regEntry.Histories, error))
    calc.host.Message("register entry history not saved: " + error);
}

}  // namespace varnex
