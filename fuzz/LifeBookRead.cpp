// fuzz-links: TavikCore
// The moving-life book and the crowd, herd and flock books over any bytes.
// The first byte picks the book, the rest is the file. A check must never
// throw, a book that does not read gives exactly one issue, and the frame
// queries of a book that reads must answer any time.
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "TavikCore/Nature/CrowdBook.h"
#include "TavikCore/Nature/FlockBook.h"
#include "TavikCore/Nature/HerdBook.h"
#include "TavikCore/Nature/LifeBook.h"

namespace {

using namespace tavik;

void play(const LifeBook& book) {
  for (double t : {-1e300, -3.5, 0.0, 1.25, 7e9, 1e300}) {
    for (const auto& moving : book.moving)
      if (const auto* graze = std::get_if<LifeBook::Graze>(&moving.way.way)) graze->pose(t, 42);
    for (const auto& timeline : book.timelines) {
      timeline.place("a");
      for (const auto& part : timeline.parts) {
        LifeBook::Timeline::lift(part.keys, t);
        LifeBook::Timeline::within(part.shown, t);
      }
    }
  }
}

template <class Read>
void readOrRefuse(Read&& read) {
  try {
    read();
  } catch (const MapDecodeError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const ByteView bytes(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      auto checked = LifeBook::check(bytes, {"ferry"}, {"a"});
      if (!checked.book && checked.issues.size() != 1) std::abort();
      if (checked.book) play(*checked.book);
      break;
    }
    case 1:
      readOrRefuse([&] { CrowdBook::read(bytes); });
      break;
    case 2:
      readOrRefuse([&] { HerdBook::read(bytes); });
      break;
    default:
      readOrRefuse([&] { FlockBook::read(bytes); });
      break;
  }
  return 0;
}
