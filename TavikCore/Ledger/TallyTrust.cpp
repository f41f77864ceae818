#include "TavikCore/Ledger/TallyTrust.h"

#include <algorithm>

#include "TavikFoundation/Text/AsciiText.h"
#include "TavikNet/Archive/ArchivePolicy.h"
#include "TavikNet/Archive/ArchiveSlot.h"
#include "TavikNet/Wire/GossipItem.h"
#include "TavikWire/Messages/GameTopic.h"

namespace tavik {
namespace {

constexpr std::size_t keySize = 32;

}  // namespace

TallyTrust::TallyTrust(std::vector<Bytes> given) {
  std::erase_if(given, [](const Bytes& k) { return k.size() != keySize; });
  std::sort(given.begin(), given.end());
  given.erase(std::unique(given.begin(), given.end()), given.end());
  keys = std::move(given);
}

TallyTrust::TallyTrust(const std::vector<std::string>& maintainers, const std::vector<std::string>& tallies) {
  std::vector<Bytes> found;
  for (const auto* list : {&maintainers, &tallies})
    for (const std::string& text : *list)
      if (auto key = bytesFromHex(asciiLower(text))) found.push_back(std::move(*key));
  *this = TallyTrust(std::move(found));
}

bool TallyTrust::trusts(ByteView key) const {
  return std::any_of(keys.begin(), keys.end(),
                     [&](const Bytes& k) { return std::equal(k.begin(), k.end(), key.begin(), key.end()); });
}

std::vector<Bytes> TallyTrust::slots(const TallySubject& subject) const {
  const std::string text = subject.description();
  std::vector<Bytes> out;
  out.reserve(keys.size());
  for (const Bytes& key : keys)
    out.push_back(ArchiveSlot::of(key, GameTopics::raw(GameTopic::tally), asBytes(text)).data());
  return out;
}

std::optional<TallyRecord> TallyTrust::open(ByteView raw) const {
  if (raw.size() > static_cast<std::size_t>(ArchiveLimits().maxRecord)) return std::nullopt;
  auto opened = GossipItem::open(raw);
  if (!opened || opened->item.topic != GameTopics::raw(GameTopic::tally)) return std::nullopt;
  if (!trusts(opened->writer)) return std::nullopt;
  auto msg = TallyMsg::from(opened->item.body);
  if (!msg) return std::nullopt;
  return TallyRecord{std::move(opened->writer), opened->time, std::move(*msg), Bytes(raw.begin(), raw.end())};
}

}  // namespace tavik
