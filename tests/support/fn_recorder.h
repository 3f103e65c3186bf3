// A recorder that answers from a function, for tests of the recording check.
#pragma once

#include <functional>
#include <utility>

#include "engine/calculator.h"

namespace varnex {

class FnRecorder : public Recorder {
 public:
  FnRecorder(Calculator& calc, std::function<bool(Sender)> fn) : calc_(calc), fn_(std::move(fn)) {
    calc_.SetRecorder(this);
  }
  ~FnRecorder() override { calc_.SetRecorder(nullptr); }
  bool Record(Sender s) override { return fn_(s); }

 private:
  Calculator& calc_;
  std::function<bool(Sender)> fn_;
};

}  // namespace varnex
