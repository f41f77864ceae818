#include "TavikApp/Gallery/GallerySubmit.h"

#include "TavikCore/Settings/Localizer.h"

namespace tavik {

std::string GallerySubmit::appText(const std::optional<std::string>& version,
                                   const std::optional<std::string>& build) {
  return version.value_or("?") + " (" + build.value_or("?") + ")";
}

MapSubmission::Outcome GallerySubmit::send(ByteView file, const Map& map, std::string_view note,
                                           const std::string& to, const std::string& app,
                                           const std::string& galleryHost, const HttpClient& client) {
  const Bytes body = MapSubmission::body(file, map.id, map.name, map.author, map.version, note, app);
  HttpRequest request;
  request.method = "POST";
  request.url = to;
  request.headers = {{"Content-Type", "application/json"}, {"User-Agent", "Tavik"}};
  request.onlyGivenHeaders = true;
  request.body.assign(body.begin(), body.end());
  request.timeout = std::chrono::seconds(120);
  request.maxBytes = 1 << 20;  // a receipt is a few hundred bytes
  try {
    const HttpResponse response = client.perform(request);
    return MapSubmission::read(response.status, asBytes(response.body));
  } catch (const HttpClient::Failure& failure) {
    return MapSubmission::Failure(
        tr("Couldn't reach %@: %@", "Submit to gallery: the upload failed. %@ is the system's reason.",
           galleryHost, std::string(failure.what())),
        true);
  }
}

}  // namespace tavik
