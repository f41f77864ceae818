// fuzz-links: TavikCore
// Every map book reader over any bytes. The first byte picks the book, the
// rest is the file. A check must never throw, and a book that does not read
// must give exactly one issue; the queries of a book that reads answer
// without fault.
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Books/ChartBook.h"
#include "TavikCore/Books/CityKit.h"
#include "TavikCore/Books/LandmarkBook.h"
#include "TavikCore/Books/RoadsideBoards.h"
#include "TavikCore/Books/RoadsideBook.h"
#include "TavikCore/Books/SignKit.h"
#include "TavikCore/Books/StructureBook.h"
#include "TavikCore/Nature/ForestBook.h"
#include "TavikCore/Scenery/VillageBook.h"

namespace {

template <class Checked>
void expectSound(const Checked& checked) {
  if (!checked.book && checked.issues.size() != 1) std::abort();
}

void checkChart(tavik::ByteView bytes) {
  using namespace tavik;
  const ChartBook::Files files = {{"chart.png", bytes}, {"chart.jpg", bytes}};
  auto checked = ChartBook::check(bytes, files, false, ChartBook::Kinds{"castle"}, std::nullopt);
  expectSound(checked);
  if (checked.book) checked.book->subtitleFor("Loop {route}");
}

void checkCityKit(tavik::ByteView bytes) {
  auto checked = tavik::CityKit::check(bytes, {"lamp"});
  expectSound(checked);
  if (!checked.book) return;
  checked.book->c("wall", 0.5f);
  checked.book->n("shade.per", 100);
  checked.book->style(-1);
  checked.book->style(1'000);
}

void checkLandmarks(tavik::ByteView bytes) {
  auto checked = tavik::LandmarkBook::check(bytes, {"tower"}, {"a.png"}, {"loop"}, std::nullopt);
  expectSound(checked);
  if (!checked.book) return;
  for (const auto& [kind, landmark] : checked.book->landmarks) {
    for (const auto& [part, turn] : landmark.turn)
      if (!(turn.period(7) >= 0.5 && turn.phase(7) >= 0 && turn.phase(7) <= 1)) std::abort();
    if (landmark.board && landmark.board->pictures() < 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  if (size == 0) return 0;
  const ByteView bytes(data + 1, size - 1);
  // Seeds start with a digit: "0" to "8" pick the books below in turn.
  switch (static_cast<unsigned>(data[0] - '0') % 10) {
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
    case 3:
      expectSound(StructureBook::check(bytes));
      break;
    case 4:
      checkChart(bytes);
      break;
    case 5:
      checkCityKit(bytes);
      break;
    case 6:
      checkLandmarks(bytes);
      break;
    case 7: {
      auto checked = VillageBook::check(bytes, {"market"});
      expectSound(checked);
      if (checked.book) checked.book->style("upton", "north");
      break;
    }
    case 8:
      // The base library's book has no check; its reader must only throw MapDecodeError.
      try {
        ForestBook::read(bytes);
      } catch (const MapDecodeError&) {
      }
      break;
    default:
      break;
  }
  return 0;
}
