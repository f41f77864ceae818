// fuzz-links: TavikCore
// A saved tally book read back through a trust, and a lone record offered
// to a book: nothing throws, and a book writes back to a form that reads to
// an equal book.
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Ledger/TallyBook.h"
#include "TavikNet/Identity/Identity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik;
  static const TallyTrust trust = [] {
    Identity::Seed seed{};
    seed.fill(1);
    return TallyTrust({Identity(seed, 0).publicKey()});
  }();
  const ByteView bytes(data, size);
  const TallyBook book(bytes, trust);
  if (TallyBook(book.encoded(), trust) != book) std::abort();
  TallyBook single;
  single.take(bytes, trust);
  (void)single.isChecked(0);
  return 0;
}
