// fuzz-links: TavikCore
// The materials book reader over any bytes: it must refuse cleanly or give a
// book whose written form reads back and writes again to the same text.
#include <cstdint>
#include <cstdlib>

#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikCore/Models/ModelMaterials.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  ModelMaterials book;
  try {
    book = ModelMaterials::read(ByteView(data, size));
  } catch (const MapDecodeError&) {
    return 0;
  }
  Bytes text = book.encoded();
  ModelMaterials again = ModelMaterials::read(text);
  if (again.encoded() != text || again.materials.size() != book.materials.size()) std::abort();
  for (const auto& [name, material] : book.materials) {
    (void)ModelMaterials::look(name);
    (void)book.worldLook(material);
  }
  return 0;
}
