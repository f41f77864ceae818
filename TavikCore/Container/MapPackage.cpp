#include "TavikCore/Container/MapPackage.h"

#include <libdeflate.h>

#include <memory>

#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {

namespace {

// libdeflate's level 6 was as small as zlib's default and several times
// faster on map data (see bench/ContainerBench.cpp).
constexpr int compressionLevel = 6;

struct CompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

std::optional<Bytes> MapPackage::deflate(ByteView bytes) {
  if (bytes.empty()) return std::nullopt;
  std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
      libdeflate_alloc_compressor(compressionLevel));
  if (!compressor) return std::nullopt;
  Bytes out(libdeflate_deflate_compress_bound(compressor.get(), bytes.size()));
  std::size_t written =
      libdeflate_deflate_compress(compressor.get(), bytes.data(), bytes.size(), out.data(), out.size());
  if (written == 0) return std::nullopt;
  out.resize(written);
  return out;
}

std::optional<Bytes> MapPackage::inflate(ByteView stream, std::int64_t rawLength) {
  if (stream.empty() || rawLength < 1) return std::nullopt;
  std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(libdeflate_alloc_decompressor());
  if (!decompressor) return std::nullopt;
  // One spare byte tells a stream that unpacks to more than announced.
  Bytes out(static_cast<std::size_t>(rawLength) + 1);
  std::size_t consumed = 0;
  std::size_t produced = 0;
  auto result = libdeflate_deflate_decompress_ex(decompressor.get(), stream.data(), stream.size(), out.data(),
                                                 out.size(), &consumed, &produced);
  if (result != LIBDEFLATE_SUCCESS || consumed != stream.size() ||
      produced != static_cast<std::size_t>(rawLength))
    return std::nullopt;
  out.pop_back();
  return out;
}

Bytes MapPackage::signedMessage(ByteView digest) {
  return toBytes("tavik-map-v1:" + hex(digest));
}

MapPackage::SignatureCheck MapPackage::check(const std::vector<Signature>& signatures, ByteView message) {
  SignatureCheck result;
  for (const auto& s : signatures)
    (Identity::verify(s.signature, message, s.key) ? result.good : result.bad).push_back(s);
  return result;
}

std::vector<MapPackage::Signature> MapPackage::countersign(std::vector<Signature> signatures,
                                                           ByteView message, const Identity& identity) {
  auto signature = identity.trySign(message);
  if (!signature) throw MapPackageError("the map couldn't be signed (the signing key was refused)");
  std::erase_if(signatures, [&](const Signature& s) { return s.key == identity.publicKey(); });
  signatures.push_back({identity.publicKey(), std::move(*signature)});
  return signatures;
}

Bytes MapPackage::contentHash() const {
  auto digest = crypto::sha256(mapJSON);
  return Bytes(digest.begin(), digest.end());
}

MapPackage MapPackage::countersigned(const Identity& identity) const {
  MapPackage copy = *this;
  copy.signatures = countersign(signatures, signedMessage(), identity);
  return copy;
}

}  // namespace tavik
