#pragma once
// The one judge of a map: applies the game's rules and limits to a map's
// map.json, its lumps and its signatures, and collects every finding. It
// never throws and never stops at the first problem; callers decide what the
// findings mean through MapReport::ok.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikCore/Check/MapReport.h"
#include "TavikCore/Container/MapLimits.h"
#include "TavikCore/Container/MapPackage.h"
#include "TavikCore/Container/MapWadLimits.h"
#include "TavikCore/Model/MapFile.h"
#include "TavikCore/Model/MapIssue.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct MapValidation {
  using Kinds = std::optional<std::set<std::string>>;

  struct Result {
    std::vector<MapIssue> issues;
    std::vector<MapRouteSummary> routes;
  };

  // The findings of one validation; defined in MapValidationChecker.h.
  class Checker;

  static const std::set<std::string>& roadKinds();
  static const std::set<std::string>& surfaces();
  static const std::set<std::string>& flavours();
  static const std::set<std::string>& lumpKinds();

  // A .tavikmap file's bytes. `maintainerKeys` are the game maintainers'
  // public keys as lower-case hex; a good signature by one of them sets
  // checkedByTavik.
  static MapReport check(ByteView data, const MapLimits& limits, bool bundled,
                         const std::vector<std::string>& maintainerKeys = {});
  static MapReport check(const MapPackage& package, const MapLimits& limits, bool bundled,
                         const std::vector<std::string>& maintainerKeys = {});

  // A map folder (format 2): a .tavikwad zip's bytes, or an already decoded
  // folder. Never throw; pure.
  static MapReport check(ByteView wadData, const MapLimits& limits, const MapWadLimits& wadLimits,
                         const std::vector<std::string>& maintainerKeys);
  static MapReport check(const MapWad& wad, const MapLimits& limits, const MapWadLimits& wadLimits,
                         const std::vector<std::string>& maintainerKeys);

  // The rule checks over a parsed map. Kinds: nothing means the kinds are not
  // checked; an empty set means the map has no such book.
  static Result validate(const MapFile& file, const std::optional<Bytes>& contentHash,
                         const MapLimits& limits, bool bundled, bool maintainerSigned,
                         const Kinds& landmarkKinds, const Kinds& villageKinds);

  // A city file (a lump of kind "city"), its issues filed under `path`.
  static std::vector<MapIssue> cityIssues(ByteView bytes, const std::string& path, const MapLimits& limits);
};

}  // namespace tavik
