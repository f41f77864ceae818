#include <algorithm>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

JSONObject::JSONObject(std::vector<Member> members) {
  adopt(std::move(members));
}

JSONObject::JSONObject(std::initializer_list<std::pair<std::string, JSONValue>> members) {
  std::vector<Member> list;
  list.reserve(members.size());
  for (const auto& [key, value] : members) list.push_back(Member{key, value});
  adopt(std::move(list));
}

void JSONObject::adopt(std::vector<Member> members) {
  const std::size_t n = members.size();
  bool ascii = true;
  for (const auto& m : members) ascii = ascii && unicode::isASCII(m.key);
  if (ascii) {
    // Files written by our own writers list keys in order already.
    auto less = [](const Member& a, const Member& b) { return a.key < b.key; };
    bool sortedUnique = true;
    for (std::size_t i = 1; i < n && sortedUnique; ++i) sortedUnique = members[i - 1].key < members[i].key;
    if (!sortedUnique) {
      // Small objects, nearly all, are sorted in place without the buffer
      // that stable_sort would take.
      if (n <= 16) {
        for (std::size_t i = 1; i < n; ++i)
          for (std::size_t j = i; j > 0 && less(members[j], members[j - 1]); --j)
            std::swap(members[j], members[j - 1]);
      } else {
        std::stable_sort(members.begin(), members.end(), less);
      }
      // Of equal keys the last one given wins.
      std::size_t kept = 0;
      for (std::size_t i = 0; i < n; ++i) {
        if (i + 1 < n && members[i + 1].key == members[i].key) continue;
        if (kept != i) members[kept] = std::move(members[i]);
        ++kept;
      }
      members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept), members.end());
    }
    members_ = std::move(members);
    normalKeys_.clear();  // every key is its own normal form
    allASCII_ = true;
    return;
  }
  // Sort once by normalised key; of equivalent keys the last one given wins.
  allASCII_ = false;
  std::vector<std::string> normals(n);
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) {
    order[i] = i;
    if (!unicode::isASCII(members[i].key)) {
      normals[i] = unicode::nfc(members[i].key);
      if (normals[i] == members[i].key) normals[i].clear();
    }
  }
  auto keyOf = [&](std::size_t i) -> std::string_view {
    return normals[i].empty() ? std::string_view(members[i].key) : std::string_view(normals[i]);
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keyOf(a) < keyOf(b); });
  members_.clear();
  normalKeys_.clear();
  members_.reserve(n);
  normalKeys_.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t i = order[k];
    if (k + 1 < n && keyOf(order[k + 1]) == keyOf(i)) continue;
    members_.push_back(std::move(members[i]));
    normalKeys_.push_back(std::move(normals[i]));
  }
}

std::string_view JSONObject::normalKey(std::size_t i) const {
  // Objects whose keys are all ASCII keep no normal forms at all.
  if (normalKeys_.empty() || normalKeys_[i].empty()) return members_[i].key;
  return normalKeys_[i];
}

std::size_t JSONObject::lowerBound(std::string_view normal) const {
  std::size_t lo = 0, hi = members_.size();
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (normalKey(mid) < normal)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

std::optional<std::size_t> JSONObject::indexOf(std::string_view key) const {
  std::string owned;
  std::string_view normal = key;
  if (!unicode::isASCII(key)) {
    owned = unicode::nfc(key);
    normal = owned;
  }
  std::size_t i = lowerBound(normal);
  if (i < members_.size() && normalKey(i) == normal) return i;
  return std::nullopt;
}

const JSONValue* JSONObject::find(std::string_view key) const {
  auto i = indexOf(key);
  return i ? &members_[*i].value : nullptr;
}

void JSONObject::set(std::string key, JSONValue value) {
  const bool ascii = unicode::isASCII(key);
  std::string normal = ascii ? std::string() : unicode::nfc(key);
  if (normal == key) normal.clear();
  std::string_view sortKey = normal.empty() ? std::string_view(key) : std::string_view(normal);
  std::size_t i = lowerBound(sortKey);
  if (!normal.empty() && normalKeys_.empty()) normalKeys_.assign(members_.size(), std::string());
  if (i < members_.size() && normalKey(i) == sortKey) {
    members_[i] = Member{std::move(key), std::move(value)};
    if (!normalKeys_.empty()) normalKeys_[i] = std::move(normal);
  } else {
    members_.insert(members_.begin() + static_cast<std::ptrdiff_t>(i),
                    Member{std::move(key), std::move(value)});
    if (!normalKeys_.empty())
      normalKeys_.insert(normalKeys_.begin() + static_cast<std::ptrdiff_t>(i), std::move(normal));
  }
  allASCII_ = allASCII_ && ascii;
}

std::vector<const JSONObject::Member*> JSONObject::sortedMembers() const {
  std::vector<const Member*> out;
  out.reserve(members_.size());
  for (const auto& m : members_) out.push_back(&m);
  // ASCII keys are stored in byte order, which is UTF-16 order for them.
  if (!allASCII_)
    std::sort(out.begin(), out.end(),
              [](const Member* a, const Member* b) { return unicode::utf16Less(a->key, b->key); });
  return out;
}

bool JSONObject::sameKeys(const JSONObject& other) const {
  if (members_.size() != other.members_.size()) return false;
  for (std::size_t i = 0; i < members_.size(); ++i)
    if (normalKey(i) != other.normalKey(i)) return false;
  return true;
}

bool operator==(const JSONObject& a, const JSONObject& b) {
  if (!a.sameKeys(b)) return false;
  for (std::size_t i = 0; i < a.members_.size(); ++i)
    if (!(a.members_[i].value == b.members_[i].value)) return false;
  return true;
}

}  // namespace tavik
