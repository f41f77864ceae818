#pragma once
// Records, policies and folders for the archive's tests.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "TavikNet/Archive/ArchivePolicy.h"
#include "TavikNet/Identity/Identity.h"
#include "TavikNet/Wire/Wire.h"

namespace tavik {

// A fresh folder under the system's temporary folder, removed afterwards.
struct ArchiveFolder {
  std::filesystem::path path;
  ArchiveFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "tavik-archive-XXXXXX").string();
    path = mkdtemp(name.data());
  }
  ~ArchiveFolder() { std::filesystem::remove_all(path); }
};

inline constexpr std::uint8_t keptTopic = 7;
inline constexpr std::uint8_t otherKeptTopic = 8;

// The subject of a test record is its body up to the first ':' (or the whole
// body), so "a:1" and "a:2" share a slot.
inline ArchivePolicy testPolicy() {
  return ArchivePolicy({keptTopic, otherKeptTopic}, [](std::uint8_t, ByteView body, ByteView) {
    auto text = asText(body);
    return std::optional<Bytes>(toBytes(text.substr(0, text.find(':'))));
  });
}

inline Bytes signedRecord(const Identity& writer, std::string_view body, std::uint64_t timeMs,
                          std::uint8_t topic = keptTopic) {
  GossipItem item;
  item.topic = topic;
  item.scope.rawValue = GossipItem::Scope::everywhere | GossipItem::Scope::durable;
  item.body = toBytes(body);
  return Wire::seal(Wire::SignedKind::item, item.encoded(), writer, timeMs);
}

inline Identity testWriter(std::uint8_t fill) {
  Identity::Seed seed{};
  seed.fill(fill);
  return Identity(seed, 0);
}

}  // namespace tavik
