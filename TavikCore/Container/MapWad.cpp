#include "TavikCore/Container/MapWad.h"

#include "TavikCore/Container/ParallelEach.h"
#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {

MapWad MapWad::decode(ByteView archive, const MapWadLimits& limits) {
  MapZip::Files entries;
  try {
    entries = MapZip::read(archive, limits.zip);
  } catch (const MapZip::ZipError& e) {
    throw MapWadError(e.message());
  }
  MapWad wad;
  for (auto& [path, bytes] : entries) {
    if (isSkipped(path)) continue;
    if (auto problem = pathProblem(path)) throw MapWadError(path + " " + *problem);
    wad.files.emplace(path, std::move(bytes));
  }
  return wad;
}

MapWad MapWad::replacing(const std::string& path, Bytes bytes) const {
  MapWad copy = *this;
  copy.files[path] = std::move(bytes);
  copy.files.erase(signaturesEntry);
  return copy;
}

Bytes MapWad::identityList() const {
  std::vector<const MapZip::Files::value_type*> counted;
  std::size_t total = 0;
  for (const auto& file : files) {
    if (file.first == signaturesEntry) continue;
    counted.push_back(&file);
    total += file.second.size();
  }
  // Each file's digest stands alone, so they are worked out side by side.
  std::vector<crypto::Digest256> digests(counted.size());
  parallelEach(counted.size(), total,
               [&](std::size_t i) { digests[i] = crypto::sha256(counted[i]->second); });
  std::string list;
  for (std::size_t i = 0; i < counted.size(); ++i)
    list +=
        counted[i]->first + " " + std::to_string(counted[i]->second.size()) + " " + hex(digests[i]) + "\n";
  return toBytes(list);
}

Bytes MapWad::contentHash() const {
  auto digest = crypto::sha256(identityList());
  return Bytes(digest.begin(), digest.end());
}

std::vector<MapPackage::Signature> MapWad::signatures() const {
  auto found = files.find(signaturesEntry);
  if (found == files.end()) return {};
  return MapPackage::parseSignatures(found->second);
}

MapPackage::SignatureCheck MapWad::signatureCheck() const {
  std::vector<MapPackage::Signature> list;
  try {
    list = signatures();
  } catch (const MapPackageError&) {
    return {};
  }
  return MapPackage::check(list, signedMessage());
}

MapWad MapWad::countersigned(const Identity& identity) const {
  auto signed_ = MapPackage::countersign(signatureCheck().good, signedMessage(), identity);
  MapWad copy = *this;
  copy.files[signaturesEntry] = MapPackage::signaturesJSON(signed_);
  return copy;
}

}  // namespace tavik
