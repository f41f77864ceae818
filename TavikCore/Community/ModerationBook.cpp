#include "TavikCore/Community/ModerationBook.h"

#include <algorithm>

#include "TavikCore/Community/NameRules.h"
#include "TavikCore/Community/RideProof.h"
#include "TavikCore/Settings/Localizer.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {

std::size_t ModerationBook::reportCount(const std::string& key) const {
  auto found = reports.find(key);
  if (found == reports.end()) return 0;
  std::set<std::string> origins;
  for (const auto& [reporter, origin] : found->second) origins.insert(origin);
  return origins.size();
}

void ModerationBook::forget(const std::string& target, const std::string& reporter) {
  auto found = reports.find(target);
  if (found == reports.end()) return;
  found->second.erase(reporter);
  if (found->second.empty()) reports.erase(found);
}

bool ModerationBook::noteReport(const std::string& target, const std::string& reporter,
                                const std::optional<std::string>& origin) {
  if (!origin || target == reporter || !isLowerHex64(target)) return false;
  auto& byReporter = reports[target];
  const bool fresh = !byReporter.contains(reporter);
  byReporter[reporter] = *origin;
  if (!fresh) return true;
  order_.emplace_back(target, reporter);
  // One reporter's oldest report goes when it passes its share...
  const auto mine =
      std::count_if(order_.begin(), order_.end(), [&](const auto& p) { return p.second == reporter; });
  if (static_cast<std::size_t>(mine) > maxPerReporter) {
    auto oldest =
        std::find_if(order_.begin(), order_.end(), [&](const auto& p) { return p.second == reporter; });
    forget(oldest->first, oldest->second);
    order_.erase(oldest);
  }
  // ...and the oldest reported riders go when the book holds too many.
  while (reports.size() > maxTargets && !order_.empty()) {
    const std::string oldestTarget = order_.front().first;
    std::erase_if(order_, [&](const auto& p) { return p.first == oldestTarget; });
    reports.erase(oldestTarget);
  }
  return true;
}

std::string ModerationBook::nameHash(std::string_view name) {
  const std::string skeleton = NameRules::normalise(name);
  const auto digest = crypto::sha256(asBytes(skeleton));
  return hex(ByteView(digest.data(), 8));
}

bool ModerationBook::isBarred(const std::string& key) const {
  if (!hideList) return false;
  return std::any_of(hideList->entries.begin(), hideList->entries.end(), [&](const HideList::Entry& e) {
    return e.key == key && e.action == HideList::Entry::Action::bar;
  });
}

bool ModerationBook::hidesName(const std::string& key, std::string_view name) const {
  if (hiddenByMe.contains(key) || reportCount(key) >= reportThreshold || NameRules::check(name)) return true;
  if (!hideList) return false;
  const std::string hash = nameHash(name);
  return std::any_of(hideList->entries.begin(), hideList->entries.end(),
                     [&](const HideList::Entry& e) { return e.key == key || e.nameHash == hash; });
}

std::string ModerationBook::display(ByteView key, std::string_view name) const {
  if (hidesName(hex(key), name))
    return tr("Rider %@", "What a rider whose name is hidden is called: %@ is a short code (3F2A).",
              Identity::shortID(key));
  return NameRules::tidy(name);
}

std::set<std::string> ModerationBook::hiddenZaza() const {
  return hideList ? hideList->hiddenZaza() : std::set<std::string>{};
}

bool ModerationBook::adopt(const HideList& list, const std::vector<std::string>& trusting) {
  if (!list.isValid(trusting)) return false;
  const std::int64_t current = hideList ? hideList->version : 0;
  const bool newer = list.version > current;
  const bool addsSignedMaps =
      list.version == current && list.zazaAreSigned() && (!hideList || !hideList->zazaAreSigned());
  if (!newer && !addsSignedMaps) return false;
  hideList = list;
  return true;
}

JSONValue ModerationBook::json() const {
  JSONObject all;
  for (const auto& [target, byReporter] : reports) {
    JSONObject inner;
    for (const auto& [reporter, origin] : byReporter) inner.set(reporter, JSONValue::string(origin));
    all.set(target, JSONValue::object(std::move(inner)));
  }
  JSONObject o{{"hiddenByMe", JSONValue::strs({hiddenByMe.begin(), hiddenByMe.end()})},
               {"reports", JSONValue::object(std::move(all))}};
  if (hideList) o.set("hideList", hideList->json());
  return JSONValue::object(std::move(o));
}

ModerationBook ModerationBook::read(const JSONValue& json) {
  ModerationBook book;
  const JSONObject* o = json.asObject();
  if (!o) return book;
  if (const JSONValue* hidden = o->find("hiddenByMe"); hidden && hidden->asArray()) {
    for (const JSONValue& key : *hidden->asArray())
      if (key.asString()) book.hiddenByMe.insert(*key.asString());
  }
  if (const JSONValue* all = o->find("reports"); all && all->asObject()) {
    for (const auto& target : all->asObject()->members()) {
      if (!target.value.asObject()) continue;
      for (const auto& reporter : target.value.asObject()->members())
        if (reporter.value.asString()) book.noteReport(target.key, reporter.key, *reporter.value.asString());
    }
  }
  if (const JSONValue* list = o->find("hideList"); list && !list->isNull()) {
    try {
      book.hideList = HideList::read(*list);
    } catch (const std::exception&) {
      // A damaged list is left out; the next adopted one takes its place.
    }
  }
  return book;
}

std::optional<std::string> ReportOrigin::of(const Peer& peer) {
  if (!peer.connected || !peer.hasState || peer.linkedFor < reporterSeconds) return std::nullopt;
  if (peer.viaRelay) {
    if (!peer.relay) return std::nullopt;
    return "relay " + hex(*peer.relay);
  }
  if (!peer.endpoint) return std::nullopt;
  if (peer.endpoint->isPrivate()) return "local";
  Endpoint network = *peer.endpoint;
  network.port = 0;
  if (!network.isV4()) network.low = 0;
  return network.description();
}

}  // namespace tavik
