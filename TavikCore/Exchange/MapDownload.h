#pragma once
// The check a fetched, offered map package must pass before the game installs
// it: the offered package, countersigned by a trusted maintainer, within the
// limits, free of errors and rideable.
#include <stdexcept>
#include <string>
#include <vector>

#include "TavikCore/Container/MapPackage.h"
#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Exchange/MapOffer.h"
#include "TavikCore/Model/MapFile.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct MapDownload {
  struct Checked {
    MapPackage package;
    MapFile file;
    std::string dataKey;  // the first 12 digits of the map ID: the folder of its data lumps
    std::vector<RouteDesign> designs;
  };

  struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
    std::string message() const { return what(); }
    friend bool operator==(const Failure& a, const Failure& b) { return a.message() == b.message(); }
  };

  // `trusting` holds maintainer public keys as lower-case hex. Throws Failure
  // at the first check that fails, and nothing else.
  static Checked check(ByteView bytes, const MapOffer& offer, const std::vector<std::string>& trusting);
};

}  // namespace tavik
