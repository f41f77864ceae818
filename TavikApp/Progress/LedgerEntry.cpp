#include "TavikApp/Progress/LedgerEntry.h"

#include <algorithm>
#include <vector>

#include "TavikApp/ProgressSync/CappedInflate.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

namespace {

const JSONObject& objectOf(const JSONValue& json) {
  const auto* object = json.asObject();
  if (!object) throw MapDecodeError("", "must be an object");
  return *object;
}

double numberOr(const JSONObject& o, std::string_view key, double fallback) {
  const auto* value = o.find(key);
  const double* n = value ? value->asNumber() : nullptr;
  return n ? *n : fallback;
}

// The limits peers' entries are parsed with: an entry is a few levels deep.
const JSONValue::ParseLimits& entryLimits() {
  static const JSONValue::ParseLimits limits{16, 2'000'000, 65'536};
  return limits;
}

// How many records a trimming pass drops: a quarter, at least one.
std::size_t dropCount(std::size_t n) {
  return n < 8 ? 1 : n / 4;
}

void dropOldestSegmentBests(Progress& progress) {
  std::vector<std::pair<Date, std::string>> order;
  for (const auto& [key, best] : progress.segmentBests) order.emplace_back(best.date, key);
  std::sort(order.begin(), order.end());
  const auto k = dropCount(order.size());
  for (std::size_t i = 0; i < k; ++i) progress.segmentBests.erase(order[i].second);
}

}  // namespace

LedgerEntry::Stamps LedgerEntry::Stamps::all(double stamp, const std::map<std::string, double>& form) {
  Stamps stamps{stamp, stamp, stamp, {}};
  for (const auto& [key, value] : form) stamps.form[key] = stamp;
  return stamps;
}

JSONValue LedgerEntry::Stamps::json() const {
  JSONObject forms;
  for (const auto& [key, stamp] : form) forms.set(key, JSONValue::number(stamp));
  return JSONValue::object({{"streak", JSONValue::number(streak)},
                            {"kit", JSONValue::number(kit)},
                            {"goal", JSONValue::number(goal)},
                            {"form", JSONValue::object(std::move(forms))}});
}

LedgerEntry::Stamps LedgerEntry::Stamps::read(const JSONValue& json) {
  Stamps stamps;
  const auto* o = json.asObject();
  if (!o) return stamps;
  stamps.streak = numberOr(*o, "streak", 0);
  stamps.kit = numberOr(*o, "kit", 0);
  stamps.goal = numberOr(*o, "goal", 0);
  if (const auto* form = o->find("form"); form && form->asObject()) {
    for (const auto& member : form->asObject()->members()) {
      const double* n = member.value.asNumber();
      if (!n) {
        stamps.form.clear();  // the map falls back whole
        break;
      }
      stamps.form[member.key] = *n;
    }
  }
  return stamps;
}

JSONValue LedgerEntry::json() const {
  return JSONValue::object(
      {{"rev", JSONValue::signedInteger(rev)}, {"progress", progress.json()}, {"stamps", stamps.json()}});
}

LedgerEntry LedgerEntry::read(const JSONValue& json) {
  const auto& o = objectOf(json);
  LedgerEntry entry;
  if (const auto* rev = o.find("rev")) entry.rev = rev->asSigned64().value_or(0);
  if (const auto* progress = o.find("progress"); progress && progress->asObject())
    entry.progress = Progress::read(*progress);
  if (const auto* stamps = o.find("stamps")) entry.stamps = Stamps::read(*stamps);
  return entry;
}

std::optional<Bytes> LedgerEntry::packed() const {
  try {
    return CappedInflate::deflate(json().canonicalData());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<Bytes> LedgerEntry::cloudData() const {
  LedgerEntry copy = *this;
  auto bytes = copy.packed();
  while (bytes && bytes->size() > maxCloudBytes) {
    auto& progress = copy.progress;
    if (!progress.segmentBests.empty()) {
      dropOldestSegmentBests(progress);
    } else if (const auto n = progress.courses.size(); n > 0) {
      progress.courses = progress.courses.keeping(static_cast<std::int64_t>(n - dropCount(n)));
    } else {
      break;
    }
    bytes = copy.packed();
  }
  return bytes;
}

std::optional<LedgerEntry> LedgerEntry::unpack(ByteView data) {
  auto inflated = CappedInflate::inflate(data, maxUnpackedBytes);
  const ByteView json = inflated ? ByteView(*inflated) : data;
  if (json.size() > maxUnpackedBytes) return std::nullopt;
  try {
    return read(JSONValue::parse(json, entryLimits()));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

JSONValue LedgerFile::json() const {
  JSONObject entries;
  for (const auto& [id, entry] : others) entries.set(id, entry.json());
  return JSONValue::object({{"device", JSONValue::string(device)},
                            {"mine", mine.json()},
                            {"others", JSONValue::object(std::move(entries))}});
}

LedgerFile LedgerFile::read(const JSONValue& json) {
  const auto& o = objectOf(json);
  const auto* device = o.find("device");
  if (!device || !device->asString()) throw MapDecodeError("device", "must be a text");
  LedgerFile file;
  file.device = *device->asString();
  if (const auto* mine = o.find("mine"); mine && mine->asObject()) file.mine = LedgerEntry::read(*mine);
  if (const auto* others = o.find("others"); others && others->asObject()) {
    for (const auto& member : others->asObject()->members()) {
      if (!member.value.asObject()) {
        file.others.clear();  // the map falls back whole
        break;
      }
      file.others[member.key] = LedgerEntry::read(member.value);
    }
  }
  return file;
}

}  // namespace tavik
