#pragma once
// A map's signature as the author holding a given key sees it, for the Ride &
// Race workspace.
#include <optional>
#include <string>

#include "TavikCore/Check/MapReport.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "Tavik_Zaza/Project/MapFiles.h"

namespace tavik {

struct MapSignature {
  enum class Case { builtIn, checked, yours, changed, unsigned_, someoneElse };

  Case signature = Case::unsigned_;
  std::string author;  // someoneElse: the map's author name
  std::string key;     // someoneElse: the signing key's short name

  static MapSignature make(Case signature) { return {signature, {}, {}}; }
  static MapSignature someoneElse(std::string author, std::string key) {
    return {Case::someoneElse, std::move(author), std::move(key)};
  }
  friend bool operator==(const MapSignature&, const MapSignature&) = default;

  std::string title() const;
  std::string detail() const;

  // `yourKey`: the public key of the author key the studio holds, if any.
  static MapSignature of(const MapReport* report, const FileSet& files, bool builtIn,
                         const std::optional<Bytes>& yourKey);
};

}  // namespace tavik
