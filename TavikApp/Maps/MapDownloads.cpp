#include "TavikApp/Maps/MapDownloads.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "TavikApp/Web/AddressParts.h"
#include "TavikApp/Web/CappedDownload.h"
#include "TavikCore/Container/MapLimits.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikFoundation/Files/AtomicFile.h"
#include "TavikFoundation/Files/UserFolders.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/Runtime/SerialQueue.h"

namespace tavik {

namespace fs = std::filesystem;

struct MapDownloads::Outcome {
  MapOffer offer;
  std::optional<MapDownload::Checked> checked;
  std::optional<Bytes> bytes;  // a freshly fetched package, to be written
  std::string failure;
};

namespace {

std::optional<Bytes> readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string packageName(const std::string& id) {
  return id + "." + MapPackage::fileExtension;
}

std::string recordName(const std::string& id) {
  return id + ".offer.json";
}

std::string describe(const std::exception& e) {
  return e.what();
}

MapDownload::Checked checkPackage(const Bytes& bytes, const MapOffer& offer,
                                  const std::vector<std::string>& trusted) {
  return MapDownload::check(bytes, offer, trusted);
}

JSONValue keptJSON(const MapOffer& offer) {
  JSONObject indexes;
  for (const auto& [route, index] : offer.indexes) indexes.set(route, JSONValue::signedInteger(index));
  return JSONValue::object({{"id", JSONValue::string(offer.id)},
                            {"url", JSONValue::string(offer.url.text)},
                            {"indexes", JSONValue::object(std::move(indexes))}});
}

}  // namespace

MapDownloads::MapDownloads(MainQueue& main, fs::path folder, std::vector<std::string> trusting, Fetch fetch,
                           Register registerMap)
    : main_(main),
      folder_(folder.empty() ? UserFolders::data() / "Zaza" : std::move(folder)),
      trusted_(std::move(trusting)),
      fetch_(std::move(fetch)),
      register_(std::move(registerMap)),
      alive_(std::make_shared<Alive>()),
      background_(std::make_unique<SerialQueue>("map downloads")) {
  if (!fetch_) {
    auto client = std::make_shared<HttpClient>();
    fetch_ = [client](const std::string& url) { return download(url, *client); };
  }
  if (!register_) {
    register_ = [](const MapDownload::Checked& checked, const fs::path& dataFolder) {
      MapLibrary::addDownloaded(checked.designs, checked.dataKey, dataFolder);
    };
  }
}

MapDownloads::~MapDownloads() {
  alive_.reset();
  background_.reset();
}

void MapDownloads::log(const std::string& line) {
  std::printf("[maps] %s\n", line.c_str());
  std::fflush(stdout);
}

Bytes MapDownloads::download(const std::string& url, const HttpClient& client) {
  auto parts = AddressParts::parse(url);
  if (!parts || parts->scheme != "https") throw MapDownload::Failure("not an https link");
  const std::int64_t limit = MapLimits{}.packageBytes;
  HttpRequest request;
  request.url = url;
  request.headers = {{"User-Agent", "Tavik"}};
  request.onlyGivenHeaders = true;
  request.timeout = std::chrono::seconds(300);
  request.idleTimeout = std::chrono::seconds(30);
  HttpResponse response;
  try {
    response = CappedDownload::data(client, request, limit);
  } catch (const HttpClient::Failure& f) {
    if (f.kind == HttpClient::Failure::Kind::tooBig)
      throw MapDownload::Failure("over " + std::to_string(limit) + " bytes is too big for a map");
    throw;
  }
  if (response.status != 200) throw MapDownload::Failure("HTTP " + std::to_string(response.status));
  return Bytes(response.body.begin(), response.body.end());
}

std::optional<MapOffer> MapDownloads::readKept(const fs::path& file) {
  auto bytes = readAll(file);
  if (!bytes) return std::nullopt;
  try {
    const JSONValue json = JSONValue::parse(*bytes);
    const JSONObject* o = json.asObject();
    if (!o) return std::nullopt;
    const JSONValue* id = o->find("id");
    const JSONValue* url = o->find("url");
    const JSONValue* indexes = o->find("indexes");
    if (!id || !id->asString() || !url || !url->asString() || !indexes || !indexes->asObject())
      return std::nullopt;
    auto address = WebAddress::parse(*url->asString());
    if (!address || address->host.empty()) return std::nullopt;
    MapOffer offer{*id->asString(), *address, {}};
    for (const auto& m : indexes->asObject()->members()) {
      auto n = m.value.asSigned64();
      if (!n) return std::nullopt;
      offer.indexes[m.key] = *n;
    }
    return offer;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void MapDownloads::loadInstalled() {
  if (loaded_) return;
  loaded_ = true;
  loading_ = true;
  std::weak_ptr<Alive> alive = alive_;
  background_->async([this, alive, folder = folder_, trusted = trusted_] {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const std::string name = it->path().filename().string();
      if (name.size() > 11 && name.ends_with(".offer.json")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::vector<Outcome> outcomes;
    for (const auto& name : names) {
      auto offer = readKept(folder / name);
      if (!offer) continue;
      Outcome outcome{*offer, {}, {}, {}};
      if (auto bytes = readAll(folder / packageName(offer->id))) {
        try {
          outcome.checked = checkPackage(*bytes, *offer, trusted);
        } catch (const std::exception& e) {
          outcome.failure = describe(e);
        }
      } else {
        outcome.failure = "the kept package couldn't be read";
      }
      outcomes.push_back(std::move(outcome));
    }
    main_.post([this, alive, outcomes = std::move(outcomes)]() mutable {
      if (alive.lock()) finishLoad(std::move(outcomes));
    });
  });
}

void MapDownloads::finishLoad(std::vector<Outcome> outcomes) {
  for (const auto& outcome : outcomes) {
    if (outcome.checked) {
      registerChecked(*outcome.checked, outcome.offer.id);
    } else {
      failures_[outcome.offer.id] = outcome.failure;
      log("kept map " + outcome.offer.id.substr(0, 12) + " no longer loads: " + outcome.failure);
    }
  }
  loading_ = false;
  if (onChange && !outcomes.empty()) onChange();
  takeNext();
}

void MapDownloads::offer(const std::vector<MapOffer>& offers) {
  pending_.insert(pending_.end(), offers.begin(), offers.end());
  loadInstalled();
  if (!loading_) takeNext();
}

void MapDownloads::takeNext() {
  while (!taking_ && !loading_ && !pending_.empty()) {
    const MapOffer offer = pending_.front();
    pending_.erase(pending_.begin());
    if (busy_.count(offer.id)) continue;
    const fs::path package = folder_ / packageName(offer.id);
    const auto kept = readKept(folder_ / recordName(offer.id));
    if (installed_.count(offer.id) && kept && *kept == offer) continue;
    std::error_code error;
    const bool wasThere = fs::exists(package, error);
    if (!wasThere && trusted_.empty()) {
      failures_[offer.id] = noKeyMessage;
      if (onChange) onChange();
      continue;
    }
    busy_.insert(offer.id);
    taking_ = true;
    std::weak_ptr<Alive> alive = alive_;
    background_->async([this, alive, offer, wasThere, package, fetch = fetch_, trusted = trusted_] {
      auto outcome = std::make_shared<Outcome>(Outcome{offer, {}, {}, {}});
      try {
        std::optional<Bytes> bytes =
            wasThere ? readAll(package) : std::optional<Bytes>(fetch(offer.url.text));
        if (!bytes) throw std::runtime_error("the kept package couldn't be read");
        outcome->checked = checkPackage(*bytes, offer, trusted);
        if (!wasThere) outcome->bytes = std::move(bytes);
      } catch (const std::exception& e) {
        outcome->failure = describe(e);
      }
      main_.post([this, alive, offer, wasThere, outcome] {
        if (alive.lock()) finishTake(offer, wasThere, outcome);
      });
    });
  }
}

void MapDownloads::finishTake(const MapOffer& offer, bool wasThere, std::shared_ptr<Outcome> outcome) {
  busy_.erase(offer.id);
  taking_ = false;
  if (!outcome->checked) {
    fail(offer, outcome->failure);
  } else {
    try {
      fs::create_directories(folder_);
      if (outcome->bytes) AtomicFile::write(folder_ / packageName(offer.id), *outcome->bytes);
      writeLumps(*outcome->checked);
      AtomicFile::write(folder_ / recordName(offer.id), keptJSON(offer).canonicalData());
      registerChecked(*outcome->checked, offer.id);
      failures_.erase(offer.id);
      std::string names;
      for (const auto& design : outcome->checked->designs) names += (names.empty() ? "" : ", ") + design.name;
      log("map " + offer.id.substr(0, 12) + " " + (wasThere ? "updated" : "downloaded") + ": " + names);
      if (onChange) onChange();
    } catch (const std::exception& e) {
      fail(offer, describe(e));
    }
  }
  takeNext();
}

void MapDownloads::fail(const MapOffer& offer, const std::string& why) {
  failures_[offer.id] = why;
  log("map " + offer.id.substr(0, 12) + " from " + offer.url.text + ": " + why);
  if (onChange) onChange();
}

void MapDownloads::writeLumps(const MapDownload::Checked& checked) {
  const auto& lumps = checked.package.lumps;
  if (lumps.empty()) return;
  const fs::path data = folder_ / checked.dataKey;
  fs::create_directories(data);
  for (const auto& [name, bytes] : lumps) {
    if (name.empty() || name.find('/') != std::string::npos || name.front() == '.') continue;
    if (auto existing = readAll(data / name); existing && *existing == bytes) continue;
    AtomicFile::write(data / name, bytes);
  }
}

void MapDownloads::registerChecked(const MapDownload::Checked& checked, const std::string& id) {
  register_(checked, folder_ / checked.dataKey);
  std::vector<std::string> names;
  for (const auto& design : checked.designs) names.push_back(design.name);
  installed_[id] = std::move(names);
}

}  // namespace tavik
