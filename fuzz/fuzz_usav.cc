// Arbitrary bytes as a state file read at start, the reader alone so that it
// runs fast: no non-finite value stored as valid, depths in range, the history
// and every name within their limits. fuzz_usav_roundtrip writes and reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/app.h"
#include "usav_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnex;
  static NullHost host;
  static App app(host);
  std::string scriptName;
  ReadState(app.calc, std::string_view(reinterpret_cast<const char*>(data), size), scriptName);
  CheckRead(app.calc, scriptName);
  return 0;
}
