#include "Tavik_Zaza/Keys/AuthorKey.h"

#include <algorithm>
#include <cctype>

#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikFoundation/Files/UserFolders.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

namespace {

constexpr JSONValue::ParseLimits mapLimits{48, 8'000'000, 65'536};

std::string_view trimmed(std::string_view text) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::filesystem::path AuthorKey::standardFolder() {
  return UserFolders::data() / "tavik" / "Tavik Zaza" / "Keys";
}

std::string AuthorKey::keyText(const Identity& key) {
  return hex(key.privateKey());
}

std::optional<Identity> AuthorKey::keyFromText(std::string_view text) {
  if (text.size() != 64) return std::nullopt;
  auto bytes = bytesFromHex(text);
  if (!bytes || !crypto::ed25519PublicKey(*bytes)) return std::nullopt;
  Identity::Seed seed;
  std::copy(bytes->begin(), bytes->end(), seed.begin());
  return Identity(seed, 0);
}

std::optional<Identity> AuthorKey::current() {
  auto text = store_.get(account);
  if (!text) return std::nullopt;
  std::string_view stored = *text;
  if (stored.ends_with('\n')) stored.remove_suffix(1);  // a key file copied in by hand
  return keyFromText(stored);
}

void AuthorKey::store(const Identity& key) {
  try {
    store_.set(keyText(key), account);
  } catch (const SecretStore::FileFailure&) {
    throw MapWadError("Your key couldn't be kept: the app's private folder couldn't be written");
  }
  didChange.publish(*didChange + 1);
}

Identity AuthorKey::make() {
  if (auto key = current()) return *key;
  for (;;) {
    auto seed = crypto::randomBytes(32);
    if (auto key = keyFromText(hex(seed))) {
      store(*key);
      return *key;
    }
  }
}

Identity AuthorKey::importKey(std::string_view text) {
  std::string lower(trimmed(text));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  auto key = keyFromText(lower);
  if (!key)
    throw MapWadError(
        "That isn't a key file: it should hold 64 hex characters, as `tavik map keygen` writes.");
  store(*key);
  return *key;
}

std::optional<std::string> AuthorKey::exportText() {
  auto key = current();
  if (!key) return std::nullopt;
  return keyText(*key) + "\n";
}

void AuthorKey::forget() {
  store_.set(std::nullopt, account);
  didChange.publish(*didChange + 1);
}

MapWad AuthorKey::signedMap(const MapWad& wad, const Identity& key, const std::string& authorName) {
  const std::string unreadable = "map.json isn't readable, so the map can't be signed";
  auto map = wad.files.find(MapWad::mapEntry);
  if (map == wad.files.end()) throw MapWadError(unreadable);
  auto root = JSONValue::parse(map->second, mapLimits);
  const auto* top = root.asObject();
  if (!top) throw MapWadError(unreadable);

  JSONObject author;
  if (const auto* found = top->find("author"); found && found->asObject()) author = *found->asObject();
  auto publicKey = hex(key.publicKey());
  const auto* storedKey = author.find("key");
  bool inPlace =
      storedKey && storedKey->asString() && *storedKey->asString() == publicKey && author.contains("name");
  MapWad stamped = wad;
  if (!inPlace) {
    author.set("key", JSONValue::string(publicKey));
    const auto* name = author.find("name");
    if (!name || (name->asString() && name->asString()->empty()))
      author.set("name", JSONValue::string(authorName));
    JSONObject rewritten = *top;
    rewritten.set("author", JSONValue::object(std::move(author)));
    stamped.files[MapWad::mapEntry] = JSONValue::object(std::move(rewritten)).prettyData();
  }
  return stamped.countersigned(key);
}

void AuthorKey::sign(MapProject& project, const Identity& key, const std::string& authorName) {
  auto signedWad = signedMap(MapWad{MapFiles::plain(*project.files)}, key, authorName);
  ChangeSet changes;
  for (const char* path : {MapWad::mapEntry, MapWad::signaturesEntry}) {
    auto bytes = signedWad.files.find(path);
    changes.emplace(path, bytes == signedWad.files.end() ? nullptr : share(bytes->second));
  }
  project.set(std::move(changes), signAction);
}

}  // namespace tavik
