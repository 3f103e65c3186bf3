// The whole calculator: the engine and its satellite subsystems, built together.
#pragma once

#include "engine/calculator.h"
#include "script/istack_commands.h"
#include "tables/table_lists.h"

namespace varnex {

struct App {
  explicit App(Host& host, NumLocale locale = {}) : calc(host, std::move(locale)) {
    AddIStackCommands(calc);
  }
  Calculator calc;
  TableLists tables{calc};
};

}  // namespace varnex
