// fuzz-links: TavikCore
// Any bytes give a catalogue that keeps the file's rules, or one problem
// sentence; never a crash.
#include <cstdlib>

#include "TavikCore/Racing/JerseyCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  try {
    const auto catalogue = JerseyCatalogue::read(ByteView(data, size), std::nullopt, std::nullopt);
    if (catalogue.isEmpty() || catalogue.worn().size() != 3 || !catalogue.contains(JerseyPattern::solid()))
      std::abort();
    const JerseyFacts facts{5, 100, 9000, 1, 0};
    if (catalogue.unlocked(facts).size() + catalogue.newlyUnlocked({}, facts).size() >
        2 * catalogue.designs.size())
      std::abort();
    for (const auto& d : catalogue.designs) catalogue.drawn(d.id);
  } catch (const JerseyCatalogue::Problem& problem) {
    if (problem.message.empty()) std::abort();
  }
  return 0;
}
