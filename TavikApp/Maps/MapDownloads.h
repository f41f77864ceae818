#pragma once
// Installs the maps the maintainers offer in the status file: each package is
// downloaded once, checked against its offer and the trusted maintainer keys,
// kept with its lumps and a record of the offer, and its routes registered
// with the map library. At start the kept maps are read and checked again, so
// they ride without the network. Lives on the main thread; downloads and
// checks run on a background queue.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikCore/Exchange/MapDownload.h"
#include "TavikCore/Exchange/MapOffer.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Runtime/MainQueue.h"
#include "TavikFoundation/Web/HttpClient.h"

namespace tavik {

class SerialQueue;

class MapDownloads {
 public:
  using Fetch = std::function<Bytes(const std::string& url)>;  // throws; any thread
  // Hands checked routes to the map library; tests watch it.
  using Register =
      std::function<void(const MapDownload::Checked& checked, const std::filesystem::path& dataFolder)>;

  static constexpr const char* noKeyMessage = "this build trusts no maintainer key, so no map is fetched";

  // `folder` empty: "Zaza" in the program's data folder. `fetch` empty:
  // `download` with a web client of its own. `registerMap` empty: the map library.
  MapDownloads(MainQueue& main, std::filesystem::path folder, std::vector<std::string> trusting,
               Fetch fetch = {}, Register registerMap = {});
  ~MapDownloads();
  MapDownloads(const MapDownloads&) = delete;
  MapDownloads& operator=(const MapDownloads&) = delete;

  // Reads back and registers the kept maps, once.
  void loadInstalled();
  // Takes the offers one after another, once the kept maps are loaded.
  void offer(const std::vector<MapOffer>& offers);

  // A package over https within the map size limit, with status 200. Throws
  // MapDownload::Failure for those three, the client's failure otherwise.
  static Bytes download(const std::string& url, const HttpClient& client);

  const std::map<std::string, std::vector<std::string>>& installed() const { return installed_; }
  const std::map<std::string, std::string>& failures() const { return failures_; }
  const std::filesystem::path& folder() const { return folder_; }
  bool idle() const { return pending_.empty() && !taking_ && !loading_; }

  std::function<void()> onChange;  // after `installed` or `failures` changed

 private:
  struct Alive {};
  struct Kept {
    MapOffer offer;
  };
  struct Outcome;

  static std::optional<MapOffer> readKept(const std::filesystem::path& file);
  void finishLoad(std::vector<Outcome> outcomes);
  void takeNext();
  void finishTake(const MapOffer& offer, bool wasThere, std::shared_ptr<Outcome> outcome);
  void writeLumps(const MapDownload::Checked& checked);
  void registerChecked(const MapDownload::Checked& checked, const std::string& id);
  void fail(const MapOffer& offer, const std::string& why);
  static void log(const std::string& line);

  MainQueue& main_;
  std::filesystem::path folder_;
  std::vector<std::string> trusted_;
  Fetch fetch_;
  Register register_;
  std::map<std::string, std::vector<std::string>> installed_;
  std::map<std::string, std::string> failures_;
  std::set<std::string> busy_;
  std::vector<MapOffer> pending_;
  bool loaded_ = false;
  bool loading_ = false;
  bool taking_ = false;
  std::shared_ptr<Alive> alive_;
  std::unique_ptr<SerialQueue> background_;
};

}  // namespace tavik
