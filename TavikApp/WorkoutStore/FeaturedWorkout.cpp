// The workout the status file features: downloaded over https only, capped,
// checked to be the workout featured, and added to the rider's folder.
#include "TavikApp/Web/CappedDownload.h"
#include "TavikApp/WorkoutStore/WorkoutStore.h"
#include "TavikCore/Settings/Localizer.h"
#include "TavikCore/Workouts/WorkoutFile.h"

namespace tavik {

namespace {

// The host goes into the text's key, where "%" starts a placeholder.
std::string escapedPercent(const std::string& text) {
  std::string out;
  for (char c : text) {
    out.push_back(c);
    if (c == '%') out.push_back('%');
  }
  return out;
}

}  // namespace

std::optional<Workout> WorkoutStore::has(const AppStatus::FeaturedWorkout& featured) const {
  for (const auto& workout : *files)
    if (workout.id == featured.id) return workout;
  return std::nullopt;
}

Bytes WorkoutStore::download(const HttpClient& client, const WebAddress& url, const std::string& host,
                             const HttpCancel* cancel) {
  if (url.scheme != "https") throw WorkoutFile::Problem(tr("The workout's link isn't https."));
  HttpRequest request;
  request.url = url.text;
  request.headers = {{"User-Agent", "Tavik"}, {"Cache-Control", "no-cache"}};
  request.timeout = std::chrono::seconds(15);
  HttpResponse response;
  try {
    response = CappedDownload::data(client, std::move(request), featuredLimit, cancel);
  } catch (const HttpClient::Failure& failure) {
    if (failure.kind == HttpClient::Failure::Kind::tooBig)
      throw WorkoutFile::Problem(tr("The download is too big to be a workout."));
    throw;
  }
  if (response.status != 200)
    throw WorkoutFile::Problem(tr(escapedPercent(host) + " answered %lld; try again later.",
                                  "The featured workout's download: %lld is the HTTP status.",
                                  static_cast<long long>(response.status)));
  return Bytes(response.body.begin(), response.body.end());
}

Workout WorkoutStore::add(const AppStatus::FeaturedWorkout& featured, const Fetch& fetch) {
  const Bytes bytes = fetch(featured.url);
  auto workout = WorkoutFile::decode(bytes, Workout::Origin::imported).workout;
  if (workout.id != featured.id)
    throw WorkoutFile::Problem(tr("The download is the workout \"%@\", not \"%@\".",
                                  "The featured workout's download: %1$@ and %2$@ are workouts' ids.",
                                  workout.id, featured.id));
  return addFile(bytes);
}

}  // namespace tavik
