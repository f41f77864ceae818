#pragma once
// The store of ride maps that did not come built in: every such map lives
// unpacked in a folder named by its map ID, is re-read and re-checked at
// every start and registered with the map library. The store adds map files
// with the rider's consent, installs checked maps at once, keeps the maps
// that come with the app up to date, hides maps the rider or the
// maintainers named, keeps the rider's map reports, and packs an installed
// map into one shareable file.
//
// It lives on the main thread. The slow part of adding a file, reading and
// checking it, is `checkFile`, a pure function a caller may run on a worker
// and hand back through `finishOffer`; `offer` does both in turn.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "TavikCore/Check/MapReport.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Exchange/MapReportMail.h"
#include "TavikCore/Race/RaceInvite.h"
#include "TavikCore/Theme/MapTheme.h"
#include "TavikFoundation/Runtime/Observable.h"

namespace tavik {

class CustomZaza {
 public:
  struct Route {
    std::string id;  // the design id the map library knows the route by
    std::string name;
    double length = 0;  // metres of one lap
    double ascent = 0;  // metres of one lap
    friend bool operator==(const Route&, const Route&) = default;
  };

  // What makes two maps one map across versions.
  struct Kind {
    std::string key;
    std::string author;
    std::optional<std::string> authorKey;
    JSONValue json() const;
    // Nothing when "key" or "author" is missing or mistyped.
    static std::optional<Kind> read(const JSONValue& json);
    friend bool operator==(const Kind&, const Kind&) = default;
  };

  struct Installed {
    std::string id;
    std::string name;
    std::string blurb;
    std::string author;
    std::string key;
    std::int64_t version = 1;
    std::optional<std::string> authorKey;
    std::vector<Route> routes;
    bool checkedByTavik = false;
    bool bundled = false;
    std::optional<std::filesystem::path> preview;
    std::optional<MapTheme> theme;
    Kind kind() const { return {key, author, authorKey}; }
    // Records are told apart by their map and whether it came with the app.
    friend bool operator==(const Installed& a, const Installed& b) {
      return a.id == b.id && a.bundled == b.bundled;
    }
  };

  struct Pending {
    std::string id;
    std::string name;
    std::string author;
    std::vector<Route> routes;
    bool checkedByTavik = false;
    bool signedByAuthor = false;
    MapReport report;
    // Every assignment of a pending map is news to its observers.
    friend bool operator==(const Pending&, const Pending&) { return false; }
  };

  struct HiddenMap {
    std::string id;
    std::string name;
    std::string author;
    friend bool operator==(const HiddenMap&, const HiddenMap&) = default;
  };

  struct Report {
    std::string id;
    std::string name;
    std::string author;
    MapReportReason reason = MapReportReason::offensive;
    double at = 0;  // seconds since 2001-01-01 00:00:00 UTC
    friend bool operator==(const Report&, const Report&) = default;
  };

  struct Hiding {
    std::vector<HiddenMap> hidden;
    std::vector<HiddenMap> withdrawn;
    std::vector<Report> reports;
    friend bool operator==(const Hiding&, const Hiding&) = default;
  };

  // A map read from the app's resources.
  struct BundledFile {
    std::string id;
    std::string name;
    std::int64_t version = 1;
    Kind kind;
    MapWad wad;
  };

  // The record of a map that came with the app, by its map key.
  struct BundledCopy {
    std::string id;
    std::int64_t version = 1;
    Kind kind;
    bool deleted = false;
    friend bool operator==(const BundledCopy&, const BundledCopy&) = default;
  };

  // The outcome of reading and checking an offered file: the report, or
  // why the file is no map.
  using Checked = std::variant<MapReport, MapWadError>;

  struct Options {
    // The installed-maps folder; by default "Zaza" in the user's data folder.
    std::optional<std::filesystem::path> folder;
    // The packed maps that come with the app.
    std::function<std::vector<std::filesystem::path>()> bundledFiles;
    // The maintainers' public keys, 64 lower-case hex digits each.
    std::vector<std::string> maintainerKeys;
    // Where the app itself receives files handed to it; only offered files
    // inside it are deleted once checked. Nothing: no offered file is deleted.
    std::optional<std::filesystem::path> dropFolder;
    // The rider's own folder for shareable copies; by default a 0700
    // folder of the user's runtime or temporary directory.
    std::optional<std::filesystem::path> shareFolder;
    // The maker's support address for report mails (a setting).
    std::string supportEmail;
    // Seconds since 2001-01-01 UTC; the system clock by default.
    std::function<double()> now;
    // One "[maps] " line each; the standard output by default.
    std::function<void(const std::string&)> log;
    // Called with a staging folder once a map is written into it, before it
    // is moved into place; a hook that throws fails the install as a failed
    // write would. Tests use it.
    std::function<void(const std::filesystem::path&)> stagingHook;
  };

  static constexpr const char* originsFile = "origins.json";
  static constexpr const char* hiddenFile = "hidden.json";
  static constexpr const char* bundledFile = "bundled.json";
  static constexpr const char* incomingPrefix = ".incoming-";
  static constexpr const char* typeIdentifier = "org.tavik.tavikwad";
  static constexpr std::size_t maxReports = 200;

  explicit CustomZaza(Options options = {});

  // ---- the store ----
  void loadInstalled();
  Observable<std::vector<Installed>> installed;
  const std::filesystem::path& folder() const { return folder_; }
  std::optional<Installed> map(std::string_view designID) const;
  std::optional<std::string> origin(const std::string& id) const;
  void remove(const std::string& id);
  void removeAll();
  // A freshly packed copy of an installed map in the rider's share folder.
  std::optional<std::filesystem::path> shareableFile(const std::string& id) const;
  static std::string fileName(std::string_view name);
  static std::string routeKey(std::string_view designID);
  // 64 characters, each 0 to 9 or a to f.
  static bool isMapID(std::string_view text);
  static std::vector<Route> routes(const MapReport& report);

  Observable<std::map<std::string, std::string>> origins;  // map ID to download address
  Observable<std::map<std::string, BundledCopy>> bundledCopies;
  std::set<std::string> bundledIDs;

  // ---- adding a map file ----
  Observable<std::optional<Pending>> pending;
  Observable<std::optional<std::string>> failure;
  Observable<bool> checking;
  static std::string warning();

  void offer(const std::filesystem::path& file);
  void startOffer();
  static Checked checkFile(const std::filesystem::path& file, const std::vector<std::string>& maintainerKeys);
  void finishOffer(const std::filesystem::path& file, Checked checked);
  // Installs the pending map; the id of its first route, or nothing.
  std::optional<std::string> confirm();
  // Throws MapWadError for the map's own problems, std::system_error for the disk.
  Installed install(const MapReport& report);
  Installed install(const MapReport& report, const std::string& from);

  // ---- maps that come with the app ----
  // Adds, replaces or skips each; the route ids of replaced maps to the
  // route ids that take their place.
  std::map<std::string, std::string> addBundled();

  // ---- hidden, withdrawn and reported maps ----
  Observable<Hiding> hiding;
  Observable<std::set<std::string>> maintainersHidden;
  const std::vector<HiddenMap>& hidden() const { return hiding->hidden; }
  const std::vector<HiddenMap>& withdrawn() const { return hiding->withdrawn; }
  void hide(const std::string& id, const std::string& name, const std::string& author);
  void unhide(const std::string& id);
  bool isHidden(const std::string& id) const;
  std::optional<std::string> refusal(const std::string& id) const;
  // For a race invitation to a custom map: by its full map ID when it carries
  // one, else by the leading bytes of the ID it carries.
  std::optional<std::string> refusal(const RaceInvite& invite) const;
  std::vector<std::string> adoptMaintainersHidden(const std::set<std::string>& ids);
  void dismissWithdrawn();
  std::optional<std::string> report(const std::string& id, const std::string& name, const std::string& author,
                                    MapReportReason reason);

 private:
  Options options_;
  std::filesystem::path folder_;

  void log(const std::string& line) const;
  std::filesystem::path mapFolder(const std::string& id) const { return folder_ / id; }
  void makeFolder() const;
  void writeFile(const char* name, const JSONValue& json) const;
  std::optional<JSONValue> readJSON(const char* name) const;

  Installed registerMap(const MapReport& report, const std::filesystem::path& folder);
  void loadKept(const std::string& id);
  void take(const Installed& map);
  void removeFiles(const std::string& id);
  void setOrigins(std::map<std::string, std::string> origins);
  void loadOrigins();
  void takeReport(const MapReport& report);
  void writeMapFolder(const MapWad& wad, const std::filesystem::path& destination) const;

  void setHiding(Hiding hiding);
  void loadHiding();
  void noteWithdrawn(const HiddenMap& map);

  void setBundledCopies(std::map<std::string, BundledCopy> copies);
  void loadBundledCopies();
  void recordCopy(const BundledFile& file, const std::string& id, std::int64_t version);
  std::optional<std::vector<Installed>> bundledPlan(const BundledFile& file);
};

}  // namespace tavik
