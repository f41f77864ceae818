// fuzz-links: TavikCore
// Every map book reader over any bytes. The first byte picks the book, the
// rest is the file. A check must never throw, and a book that does not read
// must give exactly one issue.
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Books/RoadsideBoards.h"
#include "TavikCore/Books/RoadsideBook.h"
#include "TavikCore/Books/SignKit.h"
#include "TavikCore/Books/StructureBook.h"

namespace {

template <class Checked>
void expectSound(const Checked& checked) {
  if (!checked.book && checked.issues.size() != 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  if (size == 0) return 0;
  const ByteView bytes(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      auto checked = RoadsideBook::check(bytes, {"hut", "pier"});
      expectSound(checked);
      if (checked.book) {
        for (const auto& [kind, scene] : checked.book->scenes) scene.variant("alpine", Biome::coast, true);
        checked.book->deck(Biome::snow, "other", false);
      }
      break;
    }
    case 1:
      expectSound(RoadsideBoards::check(bytes, {"bench"}));
      break;
    case 2:
      expectSound(SignKit::check(bytes, {{"wood.png", 256}}));
      break;
    default:
      expectSound(StructureBook::check(bytes));
      break;
  }
  return 0;
}
