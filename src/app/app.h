// The whole calculator: the engine and its satellite subsystems, built together.
#pragma once

#include "engine/calculator.h"
#include "print/printer.h"
#include "regentry/regentry.h"
#include "script/istack_commands.h"
#include "tables/table_lists.h"

namespace varnex {

struct App {
  explicit App(Host& host, NumLocale locale = {}) : calc(host, std::move(locale)) {
    AddIStackCommands(calc);
  }
  Calculator calc;
  TableLists tables{calc};
  Printer printer{calc};
  // Form4. Its histories are what Varnex.TSAV keeps: read into
  // regEntry.Histories when the windows are built, written from them at close.
  RegEntryWindow regEntry{calc};
};

}  // namespace varnex
