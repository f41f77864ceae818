#include "TavikCore/Exchange/GalleryFeed.h"

namespace tavik {

HttpRequest GalleryFeed::request(const std::string& url) {
  HttpRequest request;
  request.url = url;
  request.headers = {{"Cache-Control", "no-cache"}};
  request.timeout = std::chrono::seconds(30);
  request.maxBytes = static_cast<std::int64_t>(MapGallery::maxBytes);
  return request;
}

std::optional<MapGallery> GalleryFeed::fetch(const HttpClient& client, const std::string& url,
                                             const std::vector<std::string>& trusting,
                                             const HttpCancel* cancel) {
  try {
    const HttpResponse response = client.perform(request(url), {}, cancel);
    if (response.status != 200) return std::nullopt;
    return MapGallery::read(asBytes(response.body), trusting);
  } catch (const HttpClient::Failure&) {
    return std::nullopt;
  } catch (const MapGallery::Failure&) {
    return std::nullopt;
  }
}

std::map<std::string, std::string> GalleryFeed::authors(const std::optional<MapGallery>& gallery) {
  std::map<std::string, std::string> out;
  if (!gallery) return out;
  for (const auto& e : gallery->zaza)
    if (e.author.key) out[e.id] = *e.author.key;
  return out;
}

std::map<std::string, std::string> GalleryFeed::names(const std::optional<MapGallery>& gallery) {
  std::map<std::string, std::string> out;
  if (!gallery) return out;
  for (const auto& e : gallery->zaza) out.emplace(e.id, e.name);
  return out;
}

}  // namespace tavik
