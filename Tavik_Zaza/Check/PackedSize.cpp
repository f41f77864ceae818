#include "Tavik_Zaza/Check/PackedSize.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "TavikCore/Container/MapPackage.h"
#include "TavikCore/Container/MapZipFormat.h"
#include "TavikCore/Container/ParallelEach.h"

namespace tavik {

namespace {

// What each file's entry stores, by the file's shared bytes. An entry whose
// bytes have been released no longer counts (their address may be reused).
class StoredSizes {
 public:
  static StoredSizes& shared() {
    static StoredSizes sizes;
    return sizes;
  }

  std::optional<std::int64_t> find(const SharedBytes& bytes) {
    std::lock_guard guard(lock_);
    auto found = sizes_.find(bytes.get());
    if (found == sizes_.end() || found->second.bytes.lock() != bytes) return std::nullopt;
    return found->second.stored;
  }

  void keep(const SharedBytes& bytes, std::int64_t stored) {
    std::lock_guard guard(lock_);
    sizes_[bytes.get()] = {bytes, stored};
    if (sizes_.size() > pruneAbove_) prune();
  }

 private:
  struct Entry {
    std::weak_ptr<const Bytes> bytes;
    std::int64_t stored = 0;
  };

  void prune() {
    std::erase_if(sizes_, [](const auto& entry) { return entry.second.bytes.expired(); });
    pruneAbove_ = std::max<std::size_t>(4096, sizes_.size() * 2);
  }

  std::mutex lock_;
  std::unordered_map<const Bytes*, Entry> sizes_;
  std::size_t pruneAbove_ = 4096;
};

}  // namespace

std::int64_t PackedSize::stored(const Bytes& bytes) {
  auto deflated = MapPackage::deflate(bytes);
  bool smaller = deflated && deflated->size() < bytes.size();
  return static_cast<std::int64_t>(smaller ? deflated->size() : bytes.size());
}

std::optional<std::int64_t> PackedSize::of(const FileSet& files) {
  using namespace zipformat;
  // The writer's own limits: 16-bit counts and name lengths, 32-bit offsets.
  constexpr std::uint64_t most16 = 0xFFFF, most32 = 0xFFFFFFFE;
  if (files.size() > most16) return std::nullopt;
  std::uint64_t bound = endBytes;
  std::size_t number = 0;
  std::vector<const SharedBytes*> missing;
  std::vector<std::int64_t> stored;
  stored.reserve(files.size());
  std::size_t work = 0;
  for (const auto& [name, bytes] : files) {
    const std::size_t size = bytes ? bytes->size() : 0;
    if (name.size() > most16) return std::nullopt;
    bound += localBytes + centralBytes + 2 * name.size() + size;
    try {
      entryName(asBytes(name), ++number);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    auto known = bytes ? StoredSizes::shared().find(bytes) : std::optional<std::int64_t>(0);
    stored.push_back(known.value_or(-1));
    if (!known) {
      missing.push_back(&bytes);
      work += size;
    }
  }
  if (bound > most32) return std::nullopt;

  std::vector<std::int64_t> found(missing.size());
  parallelEach(missing.size(), work, [&](std::size_t i) { found[i] = PackedSize::stored(**missing[i]); });
  for (std::size_t i = 0; i < missing.size(); ++i) StoredSizes::shared().keep(*missing[i], found[i]);

  std::int64_t total = static_cast<std::int64_t>(endBytes);
  std::size_t next = 0;
  auto entry = files.begin();
  for (std::size_t i = 0; i < stored.size(); ++i, ++entry) {
    std::int64_t size = stored[i] >= 0 ? stored[i] : found[next++];
    total += static_cast<std::int64_t>(localBytes + centralBytes + 2 * entry->first.size()) + size;
  }
  return total;
}

}  // namespace tavik
