// A window's child widget by object name; a missing one fails the test.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>

namespace varnex {

template <class W>
W* Child(QWidget& w, const char* name) {
  W* c = w.findChild<W*>(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

}  // namespace varnex
