// fuzz-links: TavikCore
// The chart book, city kit and landmark book checks over any bytes. The first
// byte picks the book, the rest is the file. A check must never throw, a book
// that does not read gives exactly one issue, and the queries of a book that
// reads answer without fault.
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Books/ChartBook.h"
#include "TavikCore/Books/CityKit.h"
#include "TavikCore/Books/LandmarkBook.h"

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
  switch (data[0] % 3) {
    case 0: {
      const ChartBook::Files files = {{"chart.png", bytes}, {"chart.jpg", bytes}};
      auto checked = ChartBook::check(bytes, files, false, ChartBook::Kinds{"castle"}, std::nullopt);
      expectSound(checked);
      if (checked.book) checked.book->subtitleFor("Loop {route}");
      break;
    }
    case 1: {
      auto checked = CityKit::check(bytes, {"lamp"});
      expectSound(checked);
      if (checked.book) {
        checked.book->c("wall", 0.5f);
        checked.book->n("shade.per", 100);
        checked.book->style(-1);
        checked.book->style(1'000);
      }
      break;
    }
    default: {
      auto checked = LandmarkBook::check(bytes, {"tower"}, {"a.png"}, {"loop"}, std::nullopt);
      expectSound(checked);
      if (checked.book)
        for (const auto& [kind, landmark] : checked.book->landmarks) {
          for (const auto& [part, turn] : landmark.turn)
            if (!(turn.period(7) >= 0.5 && turn.phase(7) >= 0 && turn.phase(7) <= 1)) std::abort();
          if (landmark.board && landmark.board->pictures() < 0) std::abort();
        }
      break;
    }
  }
  return 0;
}
