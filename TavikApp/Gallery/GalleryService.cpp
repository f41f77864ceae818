#include "TavikApp/Gallery/GalleryService.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "TavikApp/Status/AppStatusService.h"
#include "TavikApp/Web/AddressParts.h"
#include "TavikApp/Web/CappedDownload.h"
#include "TavikApp/Web/RaceMapFetcher.h"
#include "TavikCore/Container/PNGHeader.h"
#include "TavikCore/Exchange/MapSubmission.h"
#include "TavikCore/Settings/Localizer.h"
#include "TavikCore/Setup/LaunchFlags.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikFoundation/Files/AtomicFile.h"
#include "TavikFoundation/Files/UserFolders.h"
#include "TavikFoundation/Runtime/SerialQueue.h"

namespace fs = std::filesystem;

namespace tavik {
namespace {

constexpr const char* savedFile = "gallery.json";
constexpr const char* previewsFolder = "previews";

std::optional<Bytes> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string percentDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The local path of a file address, or nothing for any other address.
std::optional<fs::path> filePath(const std::string& address) {
  auto parts = AddressParts::parse(address);
  if (!parts || parts->scheme != "file") return std::nullopt;
  return fs::path(percentDecoded(parts->path));
}

std::string digestHex(const Bytes& bytes) {
  const auto digest = crypto::sha256(bytes);
  return hex(digest);
}

std::string lastComponent(const std::string& address) {
  auto parts = AddressParts::parse(address);
  const std::string path = parts ? parts->path : address;
  return percentDecoded(path.substr(path.find_last_of('/') + 1));
}

}  // namespace

std::optional<std::string> GalleryService::launchSource(const LaunchFlags& flags, const std::string& webHost,
                                                        bool testRun) {
  const auto value = flags.value("-tavik-gallery");
  if (!value) {
    if (testRun || flags.scripted()) return std::nullopt;
    return MapGallery::liveURL(webHost);
  }
  if (*value == "off") return std::nullopt;
  if (*value == "live") return MapGallery::liveURL(webHost);
  if (value->find("://") != std::string::npos) {
    if (!AddressParts::parse(*value)) return std::nullopt;
    return *value;
  }
  fs::path path = *value;
  if (*value == "~" || value->rfind("~/", 0) == 0)
    path = UserFolders::home() / value->substr(value->size() > 1 ? 2 : 1);
  if (path.is_relative()) path = fs::current_path() / path;
  return "file://" + path.lexically_normal().string();
}

bool GalleryService::resetRequested(const LaunchFlags& flags) {
  return flags.has("-tavik-gallery-reset");
}

Bytes GalleryService::download(const std::string& address, std::int64_t limit, const HttpClient& client) {
  if (auto path = filePath(address)) {
    auto bytes = readFile(*path);
    if (!bytes) throw std::runtime_error("couldn't read " + path->string());
    return *bytes;
  }
  HttpRequest request;
  request.url = address;
  request.headers = {{"Cache-Control", "no-cache"}};
  try {
    const HttpResponse response = CappedDownload::data(client, request, limit);
    if (response.status != 200) throw std::runtime_error("HTTP " + std::to_string(response.status));
    return Bytes(response.body.begin(), response.body.end());
  } catch (const HttpClient::Failure& f) {
    if (f.kind != HttpClient::Failure::Kind::tooBig) throw;
    throw std::runtime_error(std::to_string(limit + 1) + " bytes is too big");
  }
}

GalleryService::GalleryService(MainQueue& main, std::optional<std::string> url, std::vector<std::string> keys,
                               std::string webHost, Options options)
    : main_(main),
      url_(std::move(url)),
      keys_(std::move(keys)),
      webHost_(std::move(webHost)),
      folder_(options.folder ? *options.folder : UserFolders::data() / "tavik" / "Gallery"),
      fetch_(std::move(options.fetch)),
      mapFetcher_(std::move(options.mapFetcher)),
      timer_(std::move(options.timer)),
      reach_(options.reach),
      alive_(std::make_shared<Alive>()),
      indexQueue_(std::make_unique<SerialQueue>("gallery index")),
      transferQueue_(std::make_unique<SerialQueue>("gallery transfers")) {
  submitURL = MapSubmission::defaultHelper(webHost_);
  auto client = std::make_shared<const HttpClient>(reach_);
  if (!fetch_)
    fetch_ = [client](const std::string& address, std::int64_t limit) {
      return download(address, limit, *client);
    };
  if (!mapFetcher_) mapFetcher_ = RaceMapFetcher::make(client);
  if (!timer_) timer_ = std::make_shared<RaceMapDownload::SystemTimer>();
  if (options.reset) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

GalleryService::GalleryService(MainQueue& main, std::optional<std::string> url, std::vector<std::string> keys,
                               std::string webHost)
    : GalleryService(main, std::move(url), std::move(keys), std::move(webHost), Options{}) {}

GalleryService::~GalleryService() {
  alive_.reset();
  indexQueue_.reset();  // waits for work under way; its result finds the service gone
  transferQueue_.reset();
}

void GalleryService::log(const std::string& line) {
  std::printf("[gallery] %s\n", line.c_str());
  std::fflush(stdout);
}

void GalleryService::loadSaved() {
  if (*gallery || !url_) return;
  auto bytes = readFile(folder_ / savedFile);
  if (!bytes) return;
  try {
    MapGallery index = MapGallery::read(*bytes, keys_);
    gallery.set(index);
    source.set(Source::saved);
    if (onGallery) onGallery(index);
    if (index.ratings && onRatings) onRatings(*index.ratings);
  } catch (const MapGallery::Failure&) {
    // A saved copy that no longer verifies is passed over.
  }
}

void GalleryService::open(bool force) {
  loadSaved();
  if (!force && lastRead_ && main_.clock().now() - *lastRead_ <= refreshEvery) return;
  std::weak_ptr<Alive> alive = alive_;
  main_.post([this, alive] {
    if (alive.lock()) refresh();
  });
}

void GalleryService::refresh() {
  if (!url_) {
    log("not reading the gallery (a test or scripted launch; -tavik-gallery <file|url|live> turns it on)");
    return;
  }
  if (*loading) return;
  loading.set(true);
  lastRead_ = main_.clock().now();
  const std::string address = AppStatusService::requestURL(*url_, false, main_.clock().wallNow());
  std::weak_ptr<Alive> alive = alive_;
  indexQueue_->async([this, alive, address, fetch = fetch_, keys = keys_] {
    std::optional<std::pair<MapGallery, Bytes>> read;
    std::string why;
    try {
      Bytes bytes = fetch(address, static_cast<std::int64_t>(maxIndexBytes));
      read.emplace(MapGallery::read(bytes, keys), std::move(bytes));
    } catch (const std::exception& e) {
      why = e.what();
    }
    main_.post([this, alive, read = std::move(read), why] {
      if (!alive.lock()) return;
      if (read)
        accept(read->first, read->second);
      else
        fail(why);
    });
  });
}

void GalleryService::accept(const MapGallery& index, const Bytes& bytes) {
  if (*gallery && index.serial < (*gallery)->serial) {
    log("ignored gallery v" + std::to_string(index.serial) + ": v" + std::to_string((*gallery)->serial) +
        " is newer");
    loading.set(false);
    return;
  }
  gallery.set(index);
  source.set(Source::network);
  problem.set(std::nullopt);
  try {
    fs::create_directories(folder_);
    AtomicFile::write(folder_ / savedFile, bytes);
  } catch (const std::exception&) {
    // The accepted index stays shown; the next launch starts from the older copy.
  }
  for (const auto& note : index.problems) log("gallery: " + note);
  log("read gallery v" + std::to_string(index.serial) + ": " + std::to_string(index.zaza.size()) + " maps");
  if (onGallery) onGallery(index);
  if (index.ratings && onRatings) onRatings(*index.ratings);
  loading.set(false);
}

void GalleryService::fail(const std::string& why) {
  log("couldn't read the gallery: " + why);
  if (*gallery)
    problem.set(tr("Showing the gallery as it was last time: %@ couldn't be reached.",
                   "Map gallery: shown over the saved copy when it can't be refreshed.", webHost_));
  else
    problem.set(tr("Tavik couldn't reach the map gallery. Check your connection and try again.",
                   "Map gallery: shown when the gallery can't be read and there's no saved copy."));
  loading.set(false);
}

std::vector<MapGallery::Entry> GalleryService::browse(std::optional<MapGallery::Tag> tag,
                                                      std::string_view search, MapGallery::Sort sort,
                                                      const std::set<std::string>& hidden,
                                                      const MapGallery::RatingLookup& rating) const {
  if (!*gallery) return {};
  return (*gallery)->browse(tag, search, sort, hidden, rating);
}

// ---- previews ----

std::optional<Bytes> GalleryService::preview(const MapGallery::Entry& entry) const {
  if (!entry.preview) return std::nullopt;
  auto found = previews->find(entry.preview->sha256);
  if (found == previews->end()) return std::nullopt;
  return found->second;
}

std::optional<Bytes> GalleryService::previewFromFiles(const MapGallery::Entry::Preview& preview) const {
  const fs::path index = *filePath(*url_);
  const std::string name = lastComponent(preview.url);
  for (const fs::path& folder : {index.parent_path(), index.parent_path().parent_path() / "gallery"})
    if (auto bytes = readFile(folder / name)) return bytes;
  return std::nullopt;
}

void GalleryService::loadPreview(const MapGallery::Entry& entry) {
  if (!entry.preview) return;
  const std::string key = entry.preview->sha256;
  if (previews->count(key) || !previewJobs_.insert(key).second) return;
  if (auto cached = readFile(folder_ / previewsFolder / (key + ".png"));
      cached && digestHex(*cached) == key) {
    previews.mutate([&](auto& map) { map[key] = *cached; });
    previewJobs_.erase(key);
    return;
  }
  if (url_ && filePath(*url_)) {
    finishPreview(key, previewFromFiles(*entry.preview));
    return;
  }
  std::weak_ptr<Alive> alive = alive_;
  transferQueue_->async([this, alive, key, address = entry.preview->url, fetch = fetch_] {
    std::optional<Bytes> bytes;
    try {
      bytes = fetch(address, maxPreviewBytes);
    } catch (const std::exception&) {
    }
    main_.post([this, alive, key, bytes = std::move(bytes)] {
      if (alive.lock()) finishPreview(key, bytes);
    });
  });
}

void GalleryService::finishPreview(const std::string& key, std::optional<Bytes> bytes) {
  previewJobs_.erase(key);
  // Only a picture the signed index vouches for is shown or kept.
  if (!bytes || digestHex(*bytes) != key || !PNGHeader::size(*bytes)) return;
  try {
    fs::create_directories(folder_ / previewsFolder);
    AtomicFile::write(folder_ / previewsFolder / (key + ".png"), *bytes);
  } catch (const std::exception&) {
    // Still shown; fetched again at the next launch.
  }
  previews.mutate([&](auto& map) { map[key] = std::move(*bytes); });
}

// ---- map downloads ----

void GalleryService::download(const MapGallery::Entry& entry) {
  if (downloading->count(entry.id)) return;
  downloading.mutate([&](auto& set) { set.insert(entry.id); });
  failure.set(std::nullopt);
  std::weak_ptr<Alive> alive = alive_;
  transferQueue_->async(
      [this, alive, entry, fetcher = mapFetcher_, timer = timer_, keys = keys_, reach = reach_] {
        std::optional<RaceMapDownload::Fetched> result;
        std::vector<std::string> lines;
        std::optional<std::string> reason;  // none: the entry lists no address
        for (const auto& address : entry.urls) {
          try {
            result = RaceMapDownload::fetch(
                address, [&](const std::string& id) { return id == entry.id; }, RaceMapDownload::callersLimit,
                RaceMapDownload::timeLimit, fetcher, keys, *timer, nullptr, reach);
            lines.push_back("downloaded " + entry.id.substr(0, 12) + " from " + result->host);
            break;
          } catch (const std::exception& e) {
            reason = e.what();
            lines.push_back("couldn't download " + entry.id.substr(0, 12) + " from " +
                            RaceMapDownload::host(address) + ": " + *reason);
          }
        }
        main_.post([this, alive, entry, result = std::move(result), lines, reason] {
          if (!alive.lock()) return;
          for (const auto& line : lines) log(line);
          if (result)
            fetched.publish(Fetched{entry, *result});
          else
            failure.set(reason ? *reason
                               : tr("The map couldn't be downloaded.",
                                    "Map gallery: a download failed with no reason given."));
          downloading.mutate([&](auto& set) { set.erase(entry.id); });
        });
      });
}

}  // namespace tavik
