// A Qt test process of its own: the offscreen platform on one 1920 x 1080
// screen (a common laptop panel, 1280 x 720 logical at scale 1.5; another
// size with VARNEX_TEST_SCREEN) and a settings folder in a temporary
// directory, never the user's.
#pragma once

#include <stdlib.h>

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace varnex {

inline void PrepareQtTestProcess() {
  static std::string dir;
  dir = (std::filesystem::temp_directory_path() / "varnex_qt_XXXXXX").string();
  if (!mkdtemp(dir.data())) std::abort();
  std::atexit([] { std::filesystem::remove_all(dir); });
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") {
    const std::string config = dir + "/screen.json";
    // VARNEX_TEST_SCREEN=WIDTHxHEIGHT puts another panel in its place.
    int width = 1920, height = 1080;
    if (const char* screen = std::getenv("VARNEX_TEST_SCREEN"))
      if (std::sscanf(screen, "%dx%d", &width, &height) != 2) width = 1920, height = 1080;
    std::ofstream(config) << R"({"screens": [{"name": "panel", "x": 0, "y": 0,)"
                          << R"( "width": )" << width << R"(, "height": )" << height
                          << R"(, "logicalDpi": 96}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.c_str());
  }
  qputenv("XDG_CONFIG_HOME", QByteArray(dir.c_str()) + "/config");
}

}  // namespace varnex
