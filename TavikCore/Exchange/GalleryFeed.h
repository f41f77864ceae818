#pragma once
// The core's direct way to the live gallery index: fetched fresh, read and
// verified, with two lookups over the result. It keeps no state: the web
// client is the caller's, and so is deciding when to try again.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Exchange/MapGallery.h"
#include "TavikFoundation/Web/HttpClient.h"

namespace tavik {

struct GalleryFeed {
  // The request for an index: a GET asking every cache on the way for a
  // fresh copy, with a 30 s limit and the index's byte cap, so an oversized
  // answer stops while it arrives rather than after it was all received.
  static HttpRequest request(const std::string& url);
  // The index at `url` read with the trusted maintainer keys, or nothing for
  // any failure of the transfer, the status, the size or the reading.
  static std::optional<MapGallery> fetch(const HttpClient& client, const std::string& url,
                                         const std::vector<std::string>& trusting,
                                         const HttpCancel* cancel = nullptr);
  // Map ID to the author's key, for entries whose author has one; a later
  // entry of the same map wins.
  static std::map<std::string, std::string> authors(const std::optional<MapGallery>& gallery);
  // Map ID to the entry's name; the first entry of a map wins.
  static std::map<std::string, std::string> names(const std::optional<MapGallery>& gallery);
};

}  // namespace tavik
