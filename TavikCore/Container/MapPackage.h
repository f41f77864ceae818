#pragma once
// The single-file signed map package: its entries' compression and the
// Ed25519 signatures that both map containers carry.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Container/MapLimits.h"
#include "TavikCore/Container/MapPackageError.h"
#include "TavikCore/Model/MapFile.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

class Identity;

struct MapPackage {
  // One Ed25519 signature: the signer's raw public key and the signature.
  struct Signature {
    Bytes key;        // 32 bytes
    Bytes signature;  // 64 bytes
    friend bool operator==(const Signature&, const Signature&) = default;
  };

  // Both lists, in stored order.
  struct SignatureCheck {
    std::vector<Signature> good;
    std::vector<Signature> bad;
  };

  static constexpr const char* fileExtension = "tavikmap";
  static constexpr const char* mapEntry = "map.json";
  static constexpr const char* signaturesEntry = "signatures.json";
  static constexpr std::size_t maxSignatures = 16;

  Bytes mapJSON;
  std::map<std::string, Bytes> lumps;
  std::vector<Signature> signatures;

  // Raw DEFLATE (no zlib or gzip wrapper) of the bytes; nothing for empty
  // input or when the encoder fails.
  static std::optional<Bytes> deflate(ByteView bytes);
  // Exactly `rawLength` bytes, or nothing: for a length below 1, a stream that
  // is damaged, unpacks to any other length, or has bytes after its end.
  static std::optional<Bytes> inflate(ByteView stream, std::int64_t rawLength);

  // "tavik-map-v1:" followed by the digest in lower-case hex.
  static Bytes signedMessage(ByteView digest);
  // Reads a signatures.json document; throws MapPackageError.
  static std::vector<Signature> parseSignatures(ByteView bytes);
  // The canonical signatures.json document of a list.
  static Bytes signaturesJSON(const std::vector<Signature>& signatures);
  static SignatureCheck check(const std::vector<Signature>& signatures, ByteView message);
  // The list without the identity's earlier signatures and with its new one
  // over `message` at the end. Throws MapPackageError when signing fails, so
  // no failed signature ever stands in for a real one.
  static std::vector<Signature> countersign(std::vector<Signature> signatures, ByteView message,
                                            const Identity& identity);

  // SHA-256 of mapJSON: the map ID.
  Bytes contentHash() const;
  std::string contentID() const { return hex(contentHash()); }
  Bytes signedMessage() const { return signedMessage(contentHash()); }
  Bytes signaturesJSON() const { return signaturesJSON(signatures); }
  SignatureCheck signatureCheck() const { return check(signatures, signedMessage()); }
  // A copy with the identity's signature added in place of any earlier one of
  // the same key; throws MapPackageError when signing fails.
  MapPackage countersigned(const Identity& identity) const;

  // ---- the .tavikmap container ----

  static constexpr std::string_view magic = "TAVIKMAP";
  static constexpr std::uint32_t containerVersion = 1;

  // 1 to 64 bytes of a–z, 0–9, '.', '_' and '-', not starting with '.' or '-'.
  static bool isEntryName(std::string_view name);

  // The package's bytes: map.json, the lumps in world.lumps order (others
  // sorted after them), signatures.json last when there are signatures. With
  // `compress`, an entry is deflated when that makes it smaller. Throws
  // MapPackageError for a lump the container can't hold faithfully.
  Bytes encoded(bool compress) const;
  // Writes `encoded` through a temporary file; throws the file system's error.
  void write(const std::filesystem::path& file, bool compress) const;
  // Reads a package, checking every size against `limits` before anything is
  // copied or inflated; throws MapPackageError.
  static MapPackage decode(ByteView bytes, const MapLimits& limits);
  static MapPackage read(const std::filesystem::path& file, const MapLimits& limits);

  // A package of the map and its lumps, each lump's size and digest filled in
  // world.lumps and map.json in canonical form; throws MapDecodeError.
  static MapPackage fromFile(MapFile file, const std::map<std::string, Bytes>& lumps);
  // The map read from mapJSON; throws MapDecodeError.
  MapFile file(std::vector<MapIssue>& warnings) const;
  // A copy signed by the identity as the map's author: when the map names
  // another author key, map.json is rewritten with this one and every earlier
  // signature is dropped.
  MapPackage signedBy(const Identity& identity) const;
};

}  // namespace tavik
