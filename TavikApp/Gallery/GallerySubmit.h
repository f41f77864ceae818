#pragma once
// Sends one packed map to the gallery's submission endpoint and turns the
// answer into a receipt or a failure the rider can be shown. Never throws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "TavikCore/Exchange/MapSubmission.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Web/HttpClient.h"

namespace tavik {

struct GallerySubmit {
  struct Map {
    std::string id;
    std::string name;
    std::string author;
    std::int64_t version = 1;
  };

  // "1.4 (212)"; a missing part is "?".
  static std::string appText(const std::optional<std::string>& version,
                             const std::optional<std::string>& build);

  // `galleryHost` names the gallery in the couldn't-reach message. Each call
  // is its own transfer: nothing of one reaches the next.
  static MapSubmission::Outcome send(ByteView file, const Map& map, std::string_view note,
                                     const std::string& to, const std::string& app,
                                     const std::string& galleryHost, const HttpClient& client);
};

}  // namespace tavik
