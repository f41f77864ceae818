#pragma once
// The GPX wizard's whole state: the chosen track read and analysed off the
// main thread, the author's choices for the maker, the roads back previewed
// for a one-way ride, what still stops the make, and the make itself with its
// progress. Everything here belongs to the main thread; the long work runs
// on background threads that hand their outcome back on the main queue.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TavikFoundation/Runtime/MainQueue.h"
#include "TavikFoundation/Runtime/Observable.h"
#include "Tavik_Zaza/Look/LookPreset.h"
#include "Tavik_Zaza/Maker/GPXTrack.h"
#include "Tavik_Zaza/Maker/MapMaker.h"
#include "Tavik_Zaza/Maker/MapMakerOSM.h"
#include "Tavik_Zaza/Maker/TerrainSource.h"
#include "Tavik_Zaza/Maker/TrackAnalysis.h"

namespace tavik {

class Library;

class GPXWizardModel : public std::enable_shared_from_this<GPXWizardModel> {
 public:
  struct Phase {
    enum class Kind { choose, reading, options, making, done, failed };
    Kind kind = Kind::choose;
    std::filesystem::path folder;    // done
    std::vector<std::string> notes;  // done
    std::string error;               // failed
    friend bool operator==(const Phase&, const Phase&) = default;
    static Phase of(Kind kind) { return {kind, {}, {}, {}}; }
    static Phase done(std::filesystem::path folder, std::vector<std::string> notes) {
      return {Kind::done, std::move(folder), std::move(notes), {}};
    }
    static Phase failed(std::string error) { return {Kind::failed, {}, {}, std::move(error)}; }
  };

  struct RoadsState {
    enum class Kind { idle, finding, found, failed };
    Kind kind = Kind::idle;
    double length = 0;  // found
    std::string error;  // failed
    friend bool operator==(const RoadsState&, const RoadsState&) = default;
    static RoadsState of(Kind kind, double length = 0, std::string error = {}) {
      return {kind, length, std::move(error)};
    }
  };

  struct LatLon {
    double lat = 0;
    double lon = 0;
    friend bool operator==(const LatLon&, const LatLon&) = default;
  };
  struct ProfilePoint {
    double km = 0;
    double m = 0;
    friend bool operator==(const ProfilePoint&, const ProfilePoint&) = default;
  };

  // Where the wizard reaches OpenStreetMap and the elevation tiles, and
  // where its background work runs. The studio's own are the default.
  struct Services {
    MainQueue* main = nullptr;
    // A source for one roads search or one make; none brings in nothing.
    std::function<std::unique_ptr<MapMakerOSM>()> osm;
    // None: the maker fetches elevation tiles itself.
    std::function<std::unique_ptr<TerrainSource>()> terrain;
    // Runs a job off the main thread; by default on a thread of its own.
    std::function<void(std::function<void()>)> spawn;
  };

  using OnCreate = std::function<void(const std::filesystem::path& folder, const MapMaker::Result& result)>;

  static std::shared_ptr<GPXWizardModel> create(Services services);
  // The studio's services over its main queue: OpenStreetMap through the
  // bridge with the download cache, the maker's own elevation tiles.
  static Services studioServices(MainQueue& main);
  ~GPXWizardModel();
  GPXWizardModel(const GPXWizardModel&) = delete;
  GPXWizardModel& operator=(const GPXWizardModel&) = delete;

  Observable<Phase> phase;
  Observable<std::string> fileName;
  Observable<std::optional<std::string>> loadError;
  Observable<std::optional<GPXTrack>> track;
  Observable<std::shared_ptr<const TrackAnalysis>> analysis;  // every assignment notifies
  Observable<std::string> name;
  Observable<WayBack> wayBack{WayBack::asRecorded};  // assign through setWayBack
  Observable<MapMaker::HeightSource> heights{MapMaker::HeightSource::terrain};
  Observable<std::set<std::string>> layers;
  Observable<bool> nameRoads{true};
  Observable<LookPreset> look;  // assign through setLook
  Observable<std::string> time{"any"};
  Observable<std::shared_ptr<const MapMaker::Result>> made;  // every assignment notifies
  Observable<double> progress{0.0};
  Observable<std::string> step;
  Observable<std::optional<std::vector<Point2>>> roadsBack;
  Observable<RoadsState> roadsState;
  Observable<bool> roadsBackIsTheTrack{false};

  // The two choices with a reaction: byRoads starts the search for roads
  // back; a look whose theme names a time of day sets `time`.
  void setWayBack(WayBack value);
  void setLook(LookPreset value);

  void load(const std::filesystem::path& file);
  // Ignored while a make runs, without a track or while something blocks it.
  void make(const Library& library, const std::string& author, OnCreate onCreate);
  // Makes into the given folder, which must not exist yet.
  void make(const std::filesystem::path& folder, const std::string& author, OnCreate onCreate);
  void cancel();
  void startOver();
  bool isMaking() const { return bool(job_); }
  const Services& services() const { return services_; }

  static std::string suggestedName(std::string_view raw);
  std::optional<std::string> nameProblem() const;
  std::optional<std::string> blocker() const;
  std::optional<double> estimatedLap() const;
  std::vector<LatLon> trackLine() const;
  std::vector<LatLon> wayBackLine() const;
  std::vector<ProfilePoint> profile() const;

  // The download cache: "MapMaker" in the user's own cache folder, owner-only;
  // none when it can't be had safely (never a shared temporary folder).
  static const std::optional<std::filesystem::path>& cache();
  struct Time {
    std::string id;
    std::string title;
  };
  static const std::vector<Time>& times();

  // The box of degrees fetched for the roads back between two points of a
  // frame: south, west, north, east. Throws MapMakerError when the ends are
  // too far apart.
  static std::array<double, 4> roadsBox(Point2 end, Point2 start, GeoFrame::LatLon origin);

 private:
  struct Job;
  explicit GPXWizardModel(Services services);
  void findRoadsBack();
  void loaded(GPXTrack track, std::shared_ptr<const TrackAnalysis> analysis, const std::string& fallback);
  void finished(const std::shared_ptr<Job>& job, std::shared_ptr<const MapMaker::Result> result,
                std::optional<std::string> error, bool cancelled);

  Services services_;
  std::shared_ptr<Job> job_;
  std::shared_ptr<int> loadToken_;
  std::shared_ptr<int> roadsToken_;
};

}  // namespace tavik
