// fuzz-links: TavikCore
// The chart picture probe over arbitrary bytes: the JPEG marker walk stays
// inside its bounded prefix and answers with a non-zero size or nothing, and
// the picture rules always come back with a verdict under either name.
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Books/ChartBook.h"
#include "TavikCore/Books/JPEGHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  const ByteView bytes(data, size);
  if (auto jpeg = JPEGHeader::size(bytes))
    if (jpeg->width < 1 || jpeg->height < 1 || jpeg->width > 65535 || jpeg->height > 65535) std::abort();
  for (std::string_view name : ChartBook::pictures) {
    const auto problem = ChartBook::pictureProblem(bytes, name);
    if (problem && problem->empty()) std::abort();
  }
  return 0;
}
