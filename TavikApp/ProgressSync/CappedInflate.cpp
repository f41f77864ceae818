#include "TavikApp/ProgressSync/CappedInflate.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>

namespace tavik {

namespace {

struct FreeDecompressor {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};
struct FreeCompressor {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

std::optional<Bytes> CappedInflate::inflate(ByteView stream, std::size_t cap) {
  if (stream.empty()) return std::nullopt;
  std::unique_ptr<libdeflate_decompressor, FreeDecompressor> d(libdeflate_alloc_decompressor());
  if (!d) return std::nullopt;
  // Grow the buffer as the stream needs, up to one byte past the cap, which
  // tells a stream that is too large.
  std::size_t size = std::min(cap + 1, std::max<std::size_t>(stream.size() * 4, 4096));
  for (;;) {
    Bytes out(size);
    std::size_t consumed = 0;
    std::size_t produced = 0;
    auto result = libdeflate_deflate_decompress_ex(d.get(), stream.data(), stream.size(), out.data(),
                                                   out.size(), &consumed, &produced);
    if (result == LIBDEFLATE_SUCCESS) {
      if (consumed != stream.size() || produced > cap) return std::nullopt;
      out.resize(produced);
      return out;
    }
    if (result != LIBDEFLATE_INSUFFICIENT_SPACE || size > cap) return std::nullopt;
    size = std::min(cap + 1, size * 4);
  }
}

std::optional<Bytes> CappedInflate::deflate(ByteView bytes) {
  std::unique_ptr<libdeflate_compressor, FreeCompressor> c(libdeflate_alloc_compressor(9));
  if (!c) return std::nullopt;
  Bytes out(libdeflate_deflate_compress_bound(c.get(), bytes.size()));
  auto n = libdeflate_deflate_compress(c.get(), bytes.data(), bytes.size(), out.data(), out.size());
  if (n == 0) return std::nullopt;
  out.resize(n);
  return out;
}

}  // namespace tavik
