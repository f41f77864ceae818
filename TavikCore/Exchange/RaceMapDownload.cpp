#include "TavikCore/Exchange/RaceMapDownload.h"

#include <time.h>

#include <exception>
#include <thread>

#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Container/MapLimits.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Settings/Localizer.h"
#include "TavikFoundation/Web/WebAddress.h"

namespace tavik {

namespace {

using Clock = std::chrono::steady_clock;

// Seconds on the clock that keeps counting while the computer sleeps.
double bootSeconds() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

RaceMapDownload::Failure tooMuch(std::int64_t limit) {
  return RaceMapDownload::Failure(
      tr("The download is over %lld MB, more than a map can be, so Tavik stopped it.",
         "A race's map download: the error. %lld is the size limit in megabytes.",
         static_cast<long long>(limit / 1'048'576)));
}

std::string issueText(const MapIssue& issue) {
  return issue.path.empty() ? issue.message : issue.path + ": " + issue.message;
}

// The body, read piece by piece within the limit; stops the transfer on every way out.
Bytes readBody(const RaceMapDownload::Fetcher& fetcher, const std::string& url, std::int64_t limit,
               const HttpCancel& cancel, const std::function<void(std::function<void()>)>& started) {
  auto response = fetcher(url, cancel);
  started(response.cancel);
  auto stop = [&] {
    if (response.cancel) response.cancel();
  };
  if (cancel.cancelled()) {
    stop();
    throw RaceMapDownload::Cancelled();
  }
  if (response.status != 200) {
    stop();
    throw RaceMapDownload::Failure(
        tr("The map's address answered %lld, not the file. Check the link with whoever made the race.",
           "A race's map download: the error. %lld is the web server's status code (404).",
           static_cast<long long>(response.status)));
  }
  if (response.declaredLength && *response.declaredLength > limit) {
    stop();
    throw tooMuch(limit);
  }
  Bytes body;
  for (;;) {
    std::optional<Bytes> piece;
    try {
      piece = response.next ? response.next() : std::nullopt;
    } catch (...) {
      stop();
      if (cancel.cancelled()) throw RaceMapDownload::Cancelled();
      throw;
    }
    if (cancel.cancelled()) {
      stop();
      throw RaceMapDownload::Cancelled();
    }
    if (!piece) break;
    if (static_cast<std::int64_t>(body.size() + piece->size()) > limit) {
      stop();
      throw tooMuch(limit);
    }
    body.insert(body.end(), piece->begin(), piece->end());
  }
  return body;
}

MapReport checked(const Bytes& bytes, const std::vector<std::string>& maintainerKeys) {
  MapWadLimits wadLimits;
  try {
    MapWad wad = MapWad::decode(bytes, wadLimits);
    return MapValidation::check(wad, MapLimits::standard, wadLimits, maintainerKeys);
  } catch (const std::exception& e) {
    return MapReport::failure(MapIssue::error("", e.what()));
  }
}

}  // namespace

std::string RaceMapDownload::Fetched::id() const {
  return report.contentHash ? hex(*report.contentHash) : "";
}

bool RaceMapDownload::SystemTimer::wait(std::chrono::seconds limit, const std::function<bool()>& done) {
  const double end = bootSeconds() + double(limit.count());
  std::unique_lock lock(mutex_);
  while (!done()) {
    double left = end - bootSeconds();
    if (left <= 0) return true;
    // Short slices: the boot clock is read again after a sleep of the computer.
    changed_.wait_for(lock, std::chrono::duration<double>(std::min(left, 0.25)));
  }
  return false;
}

void RaceMapDownload::SystemTimer::wake() {
  std::lock_guard lock(mutex_);
  changed_.notify_all();
}

std::string RaceMapDownload::host(const std::string& url) {
  auto address = WebAddress::parse(url);
  return address && !address->host.empty() ? address->host : url;
}

RaceMapDownload::Fetched RaceMapDownload::fetch(const std::string& url, const Wants& wants,
                                                std::int64_t limit, std::chrono::seconds timeLimit,
                                                const Fetcher& fetcher,
                                                const std::vector<std::string>& maintainerKeys, Timer& timer,
                                                HttpCancel* cancel, HttpClient::Reach reach) {
  if (HttpClient(reach).refusal(url))
    throw Failure(tr("The map's address isn't an https link, so Tavik won't download it.",
                     "A race's map download: the error. Keep https as it is."));

  HttpCancel ownCancel;
  HttpCancel& stop = cancel ? *cancel : ownCancel;
  std::mutex mutex;
  bool finished = false;
  Bytes body;
  std::exception_ptr error;
  std::function<void()> stopTransfer;  // the response's own cancel, once there is a response
  auto started = [&](std::function<void()> cancelTransfer) {
    std::lock_guard lock(mutex);
    stopTransfer = std::move(cancelTransfer);
  };
  std::thread download([&] {
    try {
      Bytes got = readBody(fetcher, url, limit, stop, started);
      std::lock_guard lock(mutex);
      body = std::move(got);
    } catch (...) {
      std::lock_guard lock(mutex);
      error = std::current_exception();
    }
    {
      std::lock_guard lock(mutex);
      finished = true;
    }
    timer.wake();
  });
  bool late = timer.wait(timeLimit, [&] {
    std::lock_guard lock(mutex);
    return finished || stop.cancelled();
  });
  {
    std::unique_lock lock(mutex);
    if (!finished) {  // out of time, or the caller gave up: stop the transfer where it waits
      stop.cancel();
      auto cancelTransfer = stopTransfer;
      lock.unlock();
      if (cancelTransfer) cancelTransfer();
    }
  }
  download.join();  // nothing stays behind
  if (late)
    throw Failure(tr("The download took too long (over %lld seconds), so Tavik stopped it.",
                     "A race's map download: the error. %lld is the time limit in seconds.",
                     static_cast<long long>(timeLimit.count())));
  if (error) std::rethrow_exception(error);
  if (stop.cancelled()) throw Cancelled();

  MapReport report = checked(body, maintainerKeys);
  if (!report.contentHash) {
    auto errors = report.errors();
    std::string reason = errors.empty() ? tr("it can't be read",
                                             "A race's map download: why it isn't a map (after a "
                                             "colon). Lower case.")
                                        : issueText(errors.front());
    throw Failure(
        tr("The download isn't a map Tavik can open: %@",
           "A race's map download: the error. %@ is the technical reason, in English (it describes the map "
           "file's format).",
           reason));
  }
  const std::string id = hex(*report.contentHash);
  if (!wants(id))
    throw Failure(tr(
        "The download is a different map (%@…) from the one this race is on, so it wasn't added. Ask "
        "whoever made the race for the right file.",
        "A race's map download: the error. %@ is the start of the map's ID (hex digits).", id.substr(0, 12)));
  if (!report.ok()) {
    std::string problems;
    auto errors = report.errors();
    for (std::size_t i = 0; i < errors.size() && i < 3; ++i)
      problems += (i ? " · " : "") + issueText(errors[i]);
    throw Failure(
        tr("The race's map doesn't check out: %@",
           "A race's map download: the error. %@ is the technical problems, in English (they describe the "
           "map file's format).",
           problems));
  }
  const auto size = static_cast<std::int64_t>(body.size());
  return Fetched{std::move(report), size, host(url), url};
}

}  // namespace tavik
