// fuzz-links: TavikCore
// The gallery index reader over any bytes: it either refuses the index with
// one failure message or gives an index whose parts answer without fault.
// Bytes that parse as an index are also signed afresh with a test key and
// read again, so the entries, curators, tallies and ratings are read too.
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Exchange/MapGallery.h"
#include "TavikNet/Identity/Identity.h"

namespace {

void use(const tavik::MapGallery& gallery) {
  using namespace tavik;
  if (!(gallery == gallery)) std::abort();
  for (const auto& entry : gallery.zaza) {
    if (entry.id.size() != 64 || entry.routes.empty() || entry.urls.empty()) std::abort();
    (void)MapGallery::Entry::read(entry.json(), "zaza[0]");
    (void)entry.main();
    (void)entry.koms();
  }
  for (auto sort : MapGallery::allSorts) (void)gallery.browse(std::nullopt, "col du", sort, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik;
  static const Identity maintainer(Identity::Seed{7}, 0);
  static const std::vector<std::string> trusted{hex(maintainer.publicKey())};
  const ByteView bytes(data, size);
  try {
    use(MapGallery::read(bytes, trusted));
  } catch (const MapGallery::Failure& f) {
    if (f.message().empty()) std::abort();
  }
  try {
    const auto inspection = MapGallery::inspect(bytes);
    const Bytes resigned =
        JSONValue::object(MapGallery::signedBy(inspection.document, maintainer)).canonicalData();
    use(MapGallery::read(resigned, trusted));
  } catch (const MapGallery::Failure& f) {
    if (f.message().empty()) std::abort();
  }
  return 0;
}
