#pragma once
// The game's handle on the public map gallery: it shows the last good index
// at once from a saved copy, refreshes it from the maker's web host at most
// every quarter hour unless the rider asks, keeps the newest copy on disk and
// says in one line when the index can't be refreshed. It also loads the
// preview pictures the signed index vouches for and downloads gallery maps,
// leaving the install to the caller. Lives on the main thread; transfers and
// the index's verification run on background queues and hand their results
// back to the main queue.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikCore/Exchange/MapGallery.h"
#include "TavikCore/Exchange/RaceMapDownload.h"
#include "TavikFoundation/Runtime/MainQueue.h"
#include "TavikFoundation/Runtime/Observable.h"
#include "TavikFoundation/Web/HttpClient.h"

namespace tavik {

class LaunchFlags;
class SerialQueue;

class GalleryService {
 public:
  enum class Source { none, network, saved };

  struct Fetched {
    MapGallery::Entry entry;
    RaceMapDownload::Fetched download;
    // Every download is news to the screen.
    friend bool operator==(const Fetched&, const Fetched&) { return false; }
  };

  // Bytes at an address within a limit; throws; any thread.
  using Fetch = std::function<Bytes(const std::string& address, std::int64_t limit)>;

  struct Options {
    std::optional<std::filesystem::path> folder;    // by default "Gallery" in the user's data folder
    Fetch fetch;                                    // by default `download` with a client of its own
    RaceMapDownload::Fetcher mapFetcher;            // by default the race-map fetcher
    std::shared_ptr<RaceMapDownload::Timer> timer;  // the map downloads' time limit; tests use a fake
    HttpClient::Reach reach = HttpClient::Reach::web;
    bool reset = false;  // remove the saved index and the preview cache at creation
  };

  static constexpr std::size_t maxIndexBytes = MapGallery::maxBytes;
  static constexpr std::int64_t maxPreviewBytes = 2'097'152;
  static constexpr std::chrono::seconds refreshEvery{900};

  // The index address for this launch ("-tavik-gallery <file|url|live|off>");
  // none turns the gallery off, as in test and scripted launches.
  static std::optional<std::string> launchSource(const LaunchFlags& flags, const std::string& webHost,
                                                 bool testRun);
  // Whether this launch starts without the saved index and the preview cache ("-tavik-gallery-reset").
  static bool resetRequested(const LaunchFlags& flags);
  // A file address read whole, or a web address fetched with status 200
  // within `limit` bytes. Throws std::runtime_error ("HTTP <status>",
  // "<n> bytes is too big") or HttpClient::Failure.
  static Bytes download(const std::string& address, std::int64_t limit, const HttpClient& client);

  // `webHost` names the gallery's host in the rider's problem line.
  GalleryService(MainQueue& main, std::optional<std::string> url, std::vector<std::string> keys,
                 std::string webHost, Options options);
  GalleryService(MainQueue& main, std::optional<std::string> url, std::vector<std::string> keys,
                 std::string webHost);
  ~GalleryService();
  GalleryService(const GalleryService&) = delete;
  GalleryService& operator=(const GalleryService&) = delete;

  void loadSaved();
  void open(bool force);
  void refresh();
  std::vector<MapGallery::Entry> browse(std::optional<MapGallery::Tag> tag, std::string_view search,
                                        MapGallery::Sort sort, const std::set<std::string>& hidden,
                                        const MapGallery::RatingLookup& rating = {}) const;

  std::optional<Bytes> preview(const MapGallery::Entry& entry) const;
  void loadPreview(const MapGallery::Entry& entry);
  void download(const MapGallery::Entry& entry);

  Observable<std::optional<MapGallery>> gallery;
  Observable<Source> source{Source::none};
  Observable<bool> loading;
  Observable<std::optional<std::string>> problem;
  Observable<std::set<std::string>> downloading;
  Observable<std::optional<Fetched>> fetched;
  Observable<std::optional<std::string>> failure;
  Observable<std::map<std::string, Bytes>> previews;
  std::string submitURL;

  const std::optional<std::string>& url() const { return url_; }
  const std::vector<std::string>& keys() const { return keys_; }
  const std::filesystem::path& folder() const { return folder_; }

  std::function<void(const GalleryRatings&)> onRatings;
  std::function<void(const MapGallery&)> onGallery;

 private:
  struct Alive {};
  void accept(const MapGallery& index, const Bytes& bytes);
  void fail(const std::string& why);
  void finishPreview(const std::string& key, std::optional<Bytes> bytes);
  std::optional<Bytes> previewFromFiles(const MapGallery::Entry::Preview& preview) const;
  static void log(const std::string& line);

  MainQueue& main_;
  std::optional<std::string> url_;
  std::vector<std::string> keys_;
  std::string webHost_;
  std::filesystem::path folder_;
  Fetch fetch_;
  RaceMapDownload::Fetcher mapFetcher_;
  std::shared_ptr<RaceMapDownload::Timer> timer_;
  HttpClient::Reach reach_;
  std::optional<Clock::Instant> lastRead_;
  std::set<std::string> previewJobs_;
  std::shared_ptr<Alive> alive_;
  std::unique_ptr<SerialQueue> indexQueue_;
  std::unique_ptr<SerialQueue> transferQueue_;
};

}  // namespace tavik
