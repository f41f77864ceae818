#pragma once
// An update put before the rider, and the prompt that carries it.
#include <optional>
#include <string>
#include <vector>

#include "TavikApp/Status/AppVersion.h"
#include "TavikFoundation/Web/WebAddress.h"

namespace tavik {

struct UpdateOffer {
  AppVersion current;
  AppVersion latest;
  std::optional<AppVersion> minimum;
  std::vector<std::string> whatsNew;
  WebAddress download;
  StatusDevice device = StatusDevice::mac;

  // The running version is older than the minimum in force.
  bool belowMinimum() const;
  // The download button's label; `testFlightHost` and `appStoreHosts` are the
  // hosts of test-build and store links, in lower case.
  std::string downloadTitle(const std::string& testFlightHost,
                            const std::vector<std::string>& appStoreHosts) const;
  // "Tavik 1.3 is out. You have 1.2.", or the build form when only the builds differ.
  std::string versionLine() const;

  friend bool operator==(const UpdateOffer&, const UpdateOffer&) = default;
};

struct UpdatePrompt {
  enum class Kind { none, available, required };
  Kind kind = Kind::none;
  std::optional<UpdateOffer> offer;  // present for available and required
  friend bool operator==(const UpdatePrompt&, const UpdatePrompt&) = default;
};

struct UpdateDecision {
  UpdatePrompt prompt;
  std::string why;  // one English line for the log
};

}  // namespace tavik
