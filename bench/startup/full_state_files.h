// A folder holding the full state file, written as the window writes it at close.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "full_state.h"

namespace varnex {

inline std::string FullStateFolder() {
  std::string dir = (std::filesystem::temp_directory_path() / "varnex_start_XXXXXX").string();
  if (!mkdtemp(dir.data())) return ".";
  NullHost host;
  App app(host);
  Fill(app.calc);
  app.persist.FormCloseQuery(FilesIn(dir));
  return dir;
}

}  // namespace varnex
