#pragma once
// The maintainers' signed list of riders whose names are hidden or who are
// barred, with the maps the game hides. One signature covers the rider
// entries, another the maps; a list whose maps signature fails still works
// for its riders.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {

struct HideList {
  struct Entry {
    enum class Action { hideName, bar };
    std::string key;  // the rider's public key in hex
    std::optional<std::string> nameHash;
    Action action = Action::hideName;
    std::optional<std::string> note;  // not signed

    static std::string_view actionName(Action action);
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  std::int64_t version = 0;
  double issued = 0;  // seconds since 1970
  std::vector<Entry> entries;
  std::string signature;   // hex
  std::string maintainer;  // hex public key
  std::optional<std::vector<std::string>> zaza;
  std::optional<std::string> zazaSignature;

  // Fixed labels of the two signed texts, the same for every signer and verifier.
  static constexpr std::string_view label = "tavik-hidelist|";
  static constexpr std::string_view zazaLabel = "tavik-hidelist-maps|";

  Bytes signedBytes() const;
  Bytes zazaSignedBytes() const;
  bool isValid(const std::vector<std::string>& trusting) const;
  bool zazaAreSigned() const;
  bool isPlausible() const;
  std::set<std::string> hiddenZaza() const;

  void sign(const Identity& by);
  HideList next(const std::optional<Entry>& adding, const std::vector<std::string>& maps, double at,
                const Identity& by) const;

  JSONValue json() const;
  static HideList read(const JSONValue& json);

  friend bool operator==(const HideList&, const HideList&) = default;
};

}  // namespace tavik
