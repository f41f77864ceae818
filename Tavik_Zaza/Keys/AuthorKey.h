#pragma once
// The author's own signing key: made on this computer the first time it is
// needed, kept in the keyring (or a private file where no keyring can be
// used), imported and exported as a key-file text, and used to sign maps.
// The key is never logged, printed or shown; only its public half goes into
// a map.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/Runtime/Observable.h"
#include "TavikFoundation/Secrets/SecretStore.h"
#include "TavikNet/Identity/Identity.h"
#include "Tavik_Zaza/Project/MapProject.h"

namespace tavik {

class AuthorKey {
 public:
  static constexpr const char* account = "map-author.key";
  static constexpr const char* keyringService = "org.tavik.Zaza.keys";
  static constexpr const char* keyringLabel = "Tavik Zaza author key";
  static constexpr const char* didChangeName = "TavikZaza.AuthorKey.didChange";
  static constexpr const char* signAction = "Sign Map";

  // "Tavik Zaza/Keys" in the user's data folder ($XDG_DATA_HOME/tavik).
  static std::filesystem::path standardFolder();

  explicit AuthorKey(SecretStore& store) : store_(store) {}

  // Told whenever a key is made, imported or forgotten; the screens that
  // show the key load it again.
  Observable<std::int64_t> didChange;

  // The stored key, or nothing. Reads the store every time.
  std::optional<Identity> current();
  // The stored key, or a new one from the system's secure random source,
  // stored first. Throws MapWadError or the keyring's failure.
  Identity make();
  // Replaces the key with the one in a key file's text. Throws MapWadError.
  Identity importKey(std::string_view text);
  // The key-file text (64 hex digits and a line feed), or nothing; never
  // makes a key.
  std::optional<std::string> exportText();
  SecretStore::Place whereKept() const { return store_.place(account); }
  void forget();

  // 64 lower-case hex digits of the private key.
  static std::string keyText(const Identity& key);
  // Exactly 64 hex digits (either case) that are an Ed25519 private key.
  static std::optional<Identity> keyFromText(std::string_view text);

  // The map with its author's key and name in map.json and the key's
  // signature added. Throws MapWadError and JSONParseError.
  static MapWad signedMap(const MapWad& wad, const Identity& key, const std::string& authorName);
  // Signs the project's map as one undo step; a failure changes nothing.
  static void sign(MapProject& project, const Identity& key, const std::string& authorName);

 private:
  void store(const Identity& key);
  SecretStore& store_;
};

}  // namespace tavik
