// fuzz-links: TavikCore
// The prop scene reader over any bytes: it must refuse cleanly or give a
// scene within its limits, and its check must never throw.
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Models/PropScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  auto checked = PropScene::check(ByteView(data, size), "fuzz", {"table"});
  if (checked.scene) {
    auto n = static_cast<std::int64_t>(checked.scene->pieces.size());
    if (n < 1 || n > PropScene::limits.pieces) std::abort();
  } else if (checked.issues.size() != 1) {
    std::abort();
  }
  return 0;
}
