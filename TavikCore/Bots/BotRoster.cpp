#include "TavikCore/Bots/BotRoster.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "TavikCore/Bots/BotNames.h"
#include "TavikCore/Racing/StableHash.h"
#include "TavikFoundation/Bytes/Base64.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikFoundation/Files/AtomicFile.h"

namespace tavik {
namespace {

// Runs task(i) for every i below n on as many threads as the machine runs at once.
void parallelFor(std::size_t n, const std::function<void(std::size_t)>& task) {
  const std::size_t workers = std::min<std::size_t>(n, std::max(1u, std::thread::hardware_concurrency()));
  std::atomic<std::size_t> next{0};
  std::vector<std::jthread> threads;
  for (std::size_t w = 0; w < workers; ++w) {
    threads.emplace_back([&] {
      for (std::size_t i = next++; i < n; i = next++) task(i);
    });
  }
}

void checkBits(int bits) {
  if (bits > Identity::maxMintBits) throw Identity::WorkTooHard();
}

bool isPublicKeyText(const std::string& key) {
  return key.size() == 64 && bytesFromHex(key).has_value();
}

// A strength seed anywhere in 0...1, both ends possible.
double randomSeed() {
  constexpr std::uint64_t top = std::uint64_t{1} << 53;
  std::random_device device;
  std::uniform_int_distribution<std::uint64_t> draw(0, top);
  return static_cast<double>(draw(device)) / static_cast<double>(top);
}

BotRecord readRecord(const JSONValue& json, const std::string& at) {
  const JSONObject* o = json.asObject();
  if (!o) throw MapDecodeError(at, "expected an object");
  auto required = [&](const char* key) -> const JSONValue& {
    if (const JSONValue* v = o->find(key)) return *v;
    throw MapDecodeError(at + "." + key, "is missing");
  };
  auto optionalText = [&](const char* key) -> std::optional<std::string> {
    const JSONValue* v = o->find(key);
    if (!v) return std::nullopt;
    return JSONValue::string(*v, at + "." + key);
  };
  BotRecord r;
  r.flag = JSONValue::string(required("flag"), at + ".flag");
  r.key = JSONValue::string(required("key"), at + ".key");
  r.name = JSONValue::string(required("name"), at + ".name");
  r.seed = JSONValue::number(required("seed"), at + ".seed");
  r.style = readEnum<BotStyle>(required("style"), at + ".style");
  r.cast = optionalText("cast");
  r.profile = optionalText("profile");
  if (o->find("gender")) r.gender = readEnum<RiderGender>(*o->find("gender"), at + ".gender");
  return r;
}

std::map<std::string, std::string> keyMap(const std::optional<std::string>& text) {
  std::map<std::string, std::string> out;
  if (!text) return out;
  try {
    const JSONValue json = JSONValue::parse(*text);
    if (const JSONObject* o = json.asObject()) {
      for (const auto& member : o->members()) {
        if (const std::string* key = member.value.asString()) out[member.key] = *key;
      }
    }
  } catch (const std::exception&) {
    // An unreadable item holds no identities.
  }
  return out;
}

}  // namespace

std::optional<Identity> BotRecord::identity() const {
  const auto bytes = bytesFromBase64(key);
  if (!bytes) return std::nullopt;
  return Identity::fromExported(*bytes);
}

std::optional<CastMember> BotRecord::castMember() const {
  if (cast) {
    if (auto member = BotCast::member(*cast)) return member;
  }
  auto member = BotCast::findName(name);
  if (member && member->style == style) return member;
  return std::nullopt;
}

std::optional<RiderGender> BotRecord::resolvedGender() const {
  if (gender) return gender;
  if (profile) {
    if (auto p = BotProfile::find(*profile)) return p->gender();
  }
  if (auto byName = BotNames::gender(name)) return byName;
  return hashValueStable(key) % 2 == 0 ? RiderGender::woman : RiderGender::man;
}

std::string BotRoster::secretAccount(const std::filesystem::path& folder) {
  std::error_code error;
  auto absolute = std::filesystem::weakly_canonical(folder, error);
  if (error) absolute = folder;
  const auto digest = crypto::sha256(asBytes(absolute.string()));
  return "bots-" + hex(ByteView(digest.data(), 8));
}

JSONValue BotRoster::fileJSON() const {
  JSONArray records;
  for (const BotRecord& r : bots) {
    const auto identity = r.identity();
    JSONObject o{{"flag", JSONValue::string(r.flag)},
                 {"key", JSONValue::string(identity ? hex(identity->publicKey()) : r.key)},
                 {"name", JSONValue::string(r.name)},
                 {"seed", JSONValue::number(r.seed)},
                 {"style", enumJSON(r.style)}};
    if (r.cast) o.set("cast", JSONValue::string(*r.cast));
    if (r.gender) o.set("gender", enumJSON(*r.gender));
    if (r.profile) o.set("profile", JSONValue::string(*r.profile));
    records.push_back(JSONValue::object(std::move(o)));
  }
  return JSONValue::object({{"bots", JSONValue::array(std::move(records))}});
}

BotRoster BotRoster::read(const JSONValue& json) {
  const JSONObject* o = json.asObject();
  const JSONValue* list = o ? o->find("bots") : nullptr;
  if (!list) throw MapDecodeError("bots", "is missing");
  return {JSONValue::list(*list, "bots", readRecord)};
}

BotRoster BotRoster::load(const std::filesystem::path& folder, SecretStore& secrets) {
  BotRoster roster;
  try {
    std::ifstream in(folder / fileName, std::ios::binary);
    if (!in) return {};
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    roster = read(JSONValue::parse(text));
  } catch (const std::exception&) {
    return {};
  }
  const auto keys = keyMap(secrets.get(secretAccount(folder)));
  for (BotRecord& r : roster.bots) {
    if (!isPublicKeyText(r.key)) continue;
    if (auto found = keys.find(r.key); found != keys.end()) r.key = found->second;
  }
  return roster;
}

void BotRoster::save(const std::filesystem::path& folder, SecretStore& secrets) const {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  try {
    JSONObject item;
    for (const BotRecord& r : bots) {
      if (auto identity = r.identity()) item.set(hex(identity->publicKey()), JSONValue::string(r.key));
    }
    secrets.set(JSONValue::object(std::move(item)).canonicalText(), secretAccount(folder));
    AtomicFile::write(folder / fileName, fileJSON().prettyData(), {}, 0600);
  } catch (const std::exception&) {
    // Nothing is reported: the old file stays, and the bots are made again if need be.
  }
}

bool BotRoster::meetWork(int bits) {
  checkBits(bits);
  std::vector<std::size_t> shortList;
  for (std::size_t i = 0; i < bots.size(); ++i) {
    if (auto identity = bots[i].identity(); identity && !identity->meetsWork(bits)) shortList.push_back(i);
  }
  if (shortList.empty()) return false;
  std::mutex lock;
  std::map<std::size_t, std::string> upgraded;
  parallelFor(shortList.size(), [&](std::size_t n) {
    const std::size_t i = shortList[n];
    std::string key = base64(bots[i].identity()->meetingWork(bits).exported());
    std::lock_guard guard(lock);
    upgraded[i] = std::move(key);
  });
  for (auto& [i, key] : upgraded) bots[i].key = std::move(key);
  return true;
}

std::vector<BotRecord> BotRoster::assign(const std::vector<BotStyle>& styles,
                                         const std::optional<std::vector<bool>>& women, int bits,
                                         const std::vector<Identity>& spare, const Progress& progress) {
  const std::size_t s = styles.size();
  auto wantsWoman = [&](std::size_t j) -> std::optional<bool> {
    if (!women || j >= women->size()) return std::nullopt;
    return (*women)[j];
  };
  auto fits = [&](std::size_t record, std::size_t j) {
    const BotRecord& r = bots[record];
    if (r.style != styles[j] || !r.identity()) return false;
    const auto woman = wantsWoman(j);
    return !woman || (r.resolvedGender() == RiderGender::woman) == *woman;
  };

  std::vector<std::optional<std::size_t>> slots(s);
  std::set<std::size_t> used;
  for (std::size_t j = 0; j < s && j < bots.size(); ++j) {
    if (fits(j, j)) {
      slots[j] = j;
      used.insert(j);
    }
  }
  for (std::size_t j = 0; j < s; ++j) {
    if (slots[j]) continue;
    for (std::size_t r = 0; r < bots.size(); ++r) {
      if (!used.contains(r) && fits(r, j)) {
        slots[j] = r;
        used.insert(r);
        break;
      }
    }
  }
  const auto need = static_cast<std::size_t>(std::count(slots.begin(), slots.end(), std::nullopt));

  std::set<Bytes> known;
  for (const BotRecord& r : bots) {
    if (auto identity = r.identity()) known.insert(identity->publicKey());
  }
  std::vector<Identity> ids;
  for (const Identity& candidate : spare) {
    if (ids.size() == need) break;
    if (!known.contains(candidate.publicKey())) ids.push_back(candidate);
  }
  if (ids.size() < need) {
    checkBits(bits);
    const auto missing = static_cast<std::int64_t>(need - ids.size());
    std::mutex lock;
    std::vector<Identity> made;
    parallelFor(static_cast<std::size_t>(missing), [&](std::size_t) {
      Identity identity = Identity::generate(std::max(bits, 0));
      std::int64_t count = 0;
      {
        std::lock_guard guard(lock);
        made.push_back(std::move(identity));
        count = static_cast<std::int64_t>(made.size());
      }
      if (progress) progress(count, missing);
    });
    ids.insert(ids.end(), made.begin(), made.end());
  }

  std::set<std::string, std::less<>> taken;
  for (const BotRecord& r : bots) taken.insert(r.name);
  std::size_t nextID = 0;
  for (std::size_t j = 0; j < s; ++j) {
    if (slots[j]) continue;
    const auto woman = wantsWoman(j);
    std::optional<RiderGender> gender;
    if (woman) gender = *woman ? RiderGender::woman : RiderGender::man;
    BotNames::Pick pick = BotNames::next(styles[j], gender, taken);
    taken.insert(pick.name);
    bots.push_back({base64(ids[nextID++].exported()), pick.name, pick.flag, styles[j], randomSeed(),
                    pick.profile, gender, pick.cast});
    slots[j] = bots.size() - 1;
  }

  std::vector<BotRecord> result;
  std::set<std::size_t> assigned;
  for (const auto& slot : slots) {
    result.push_back(bots[*slot]);
    assigned.insert(*slot);
  }
  std::vector<BotRecord> roster = result;
  std::size_t kept = 0;
  for (std::size_t r = 0; r < bots.size() && kept < keepSpare; ++r) {
    if (assigned.contains(r)) continue;
    roster.push_back(bots[r]);
    ++kept;
  }
  bots = std::move(roster);
  return result;
}

}  // namespace tavik
