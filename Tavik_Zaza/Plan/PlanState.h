#pragma once
// The editing state of the plan for one open map project: the map's four
// plan files as parsed JSON, the document read from them, one curve per
// route and one line per fork, the selection, tool, layers, profile legs,
// the status note and the requests to the canvas. Every edit ends in
// `write`: whole files through the project as one undoable step, after which
// the document, curves and selection are rebuilt at once. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Geometry/Point.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/Runtime/Observable.h"
#include "Tavik_Zaza/Plan/PlanDoc.h"
#include "Tavik_Zaza/Plan/PlanPath.h"
#include "Tavik_Zaza/Plan/PlanSelection.h"
#include "Tavik_Zaza/Plan/RouteCurve.h"
#include "Tavik_Zaza/Project/MapProject.h"

namespace tavik {

class PlanState : public std::enable_shared_from_this<PlanState> {
 public:
  static constexpr std::size_t cacheSize = 3;
  static constexpr std::int64_t readAtOnceBytes = 300'000;
  static constexpr std::size_t sceneryShownUpTo = 300;
  static constexpr std::array<const char*, 4> watched{"map.json", "props.json", "theme.json", "chart.json"};

  struct Look {
    Point2 point;
    std::optional<double> span;
    std::int64_t serial = 0;
    friend bool operator==(const Look&, const Look&) = default;
  };
  struct Zoom {
    double factor = 1;
    std::int64_t serial = 0;
    friend bool operator==(const Zoom&, const Zoom&) = default;
  };
  struct Camera {
    Point2 centre;
    double scale = 1;
  };
  // A place another workspace asks the plan to show.
  struct Focus {
    std::optional<Point2> point;
    std::optional<std::string> route;
    std::optional<double> lap;
    std::optional<double> heading;
    std::optional<std::string> path;
    friend bool operator==(const Focus&, const Focus&) = default;
  };
  // What the plan shares with the studio's other workspaces: the route and
  // placement they hand each other, a place to show and a model to place.
  // The studio owns it; the plan holds it weakly.
  struct StudioLink {
    Observable<std::optional<std::string>> routeID;
    Observable<std::optional<std::int64_t>> selectedPlacement;
    Observable<std::optional<Focus>> focus;
    Observable<std::optional<std::string>> modelToPlace;
  };
  // What a read of the watched files gives.
  struct Read {
    JSONValue map;
    std::optional<JSONValue> props, theme, chart;
    PlanDoc doc;
  };
  using Files = std::map<std::string, JSONValue>;
  using Change = std::function<void(JSONValue&)>;

  // The state of a project, made (and cached) on first use.
  static std::shared_ptr<PlanState> of(const std::shared_ptr<MapProject>& project);
  static std::shared_ptr<PlanState> cachedState(const MapProject& project);
  static void clearCache();

  explicit PlanState(std::shared_ptr<MapProject> project);
  PlanState(const PlanState&) = delete;
  PlanState& operator=(const PlanState&) = delete;

  const std::shared_ptr<MapProject> project;
  Observable<JSONValue> map{JSONValue::object(JSONObject{})};
  Observable<std::optional<JSONValue>> props, theme, chart;
  Observable<PlanDoc> doc;
  Observable<std::vector<RouteCurve>> curves;
  Observable<std::vector<std::vector<std::vector<Point2>>>> branches;
  Observable<bool> loading;
  Observable<std::optional<PlanSelection>> hover;
  Observable<std::optional<Point2>> ghost;
  Observable<std::optional<PlanAdd>> tool;
  Observable<std::set<PlanLayer>> layers{std::set<PlanLayer>(PlanLayers::all.begin(), PlanLayers::all.end())};
  Observable<std::optional<std::int64_t>> selectedLeg;
  Observable<std::optional<std::int64_t>> profileFork;
  Observable<std::optional<double>> profileHover;
  Observable<std::optional<std::string>> note;
  Observable<std::optional<Point2>> pickModelAt;
  Observable<std::optional<Look>> lookAt;
  Observable<std::int64_t> fitSerial;
  Observable<std::optional<Zoom>> zoomRequest;
  std::optional<Camera> savedCamera;
  std::weak_ptr<StudioLink> studio;

  // The selection and the active route, whose changes keep the rest in step.
  const Observable<std::optional<PlanSelection>>& selection() const { return selection_; }
  void select(std::optional<PlanSelection> selection);
  [[nodiscard]] Subscription observeSelection(
      std::function<void(const std::optional<PlanSelection>&)> observer) {
    return selection_.observe(std::move(observer));
  }
  const Observable<std::int64_t>& active() const { return active_; }
  void setActive(std::int64_t index);
  [[nodiscard]] Subscription observeActive(std::function<void(const std::int64_t&)> observer) {
    return active_.observe(std::move(observer));
  }

  // Takes over the studio's route, selected placement, focus and model to place.
  void adoptStudio();

  // Reading and writing.
  void reload(bool force);
  // Whether edits may be written now: a folder map that has been read.
  bool editable() const;
  void write(const Files& files, const std::string& action);
  void changeProps(const std::string& action, const Change& change);
  static Read read(const std::map<std::string, Bytes>& files);

  // Showing places.
  void show(const Focus& focus);
  void look(Point2 point, std::optional<double> span);
  void zoom(double factor);
  static std::optional<PlanSelection> selection(std::string_view issuePath, const PlanDoc& doc);
  static std::optional<std::int64_t> index(std::string_view marker, std::string_view text);

  // Selections.
  bool isValid(const PlanSelection& selection) const;
  std::optional<Point2> spot(const PlanSelection& selection) const;
  static Point2 centroid(const std::vector<Point2>& points);
  // The file a selection lives in, and its path there.
  static std::string file(const PlanSelection& selection);
  static PlanPath path(const PlanSelection& selection);
  static std::string uniqueName(const std::string& base, const std::vector<std::string>& among) {
    return PlanJSON::uniqueName(base, among);
  }

  // Routes, legs and curves.
  const PlanDoc::Route* activeRoute() const;
  const RouteCurve* activeCurve() const;
  void rebuildCurves();
  void rebuildCurve(std::int64_t route);
  std::vector<PlanLeg> legs() const;
  double legsTarget() const;
  void setLegs(const std::vector<PlanLeg>& legs, const std::string& action);
  static JSONValue legsJSON(const std::vector<PlanLeg>& legs, const std::optional<JSONValue>& old);
  std::optional<double> mainRise(std::int64_t fork) const;

  // Drags: previews change the drawn document only; the commit writes once.
  enum class StretchEnd { from, to };
  void previewRoutePoint(std::int64_t route, std::int64_t point, Point2 to);
  void previewForkPoint(std::int64_t route, std::int64_t fork, std::int64_t point, Point2 to);
  void previewMove(const PlanSelection& selection, Point2 to, const PlanDoc& from);
  void previewYaw(std::int64_t placement, double heading);
  void previewStretch(const PlanSelection& selection, StretchEnd end, double to);
  void commitRoutePoints(std::int64_t route, const std::string& action);
  void commitForkPoints(std::int64_t route, std::int64_t fork, const std::string& action);
  void commitMove(const PlanSelection& selection);
  void commitYaw(std::int64_t placement);
  void commitStretch(const PlanSelection& selection);
  void setField(const PlanSelection& selection, const PlanPath& below, const std::optional<JSONValue>& value,
                const std::string& action);
  void insertRoutePoint(std::int64_t route, std::int64_t after, Point2 at);
  void insertForkPoint(std::int64_t route, std::int64_t fork, std::int64_t after, Point2 at);
  void insertPolygonPoint(const PlanSelection& selection, std::int64_t after, Point2 at);
  // "Oak" for the model oak, "Scene fair" for the scene fair, "Billboard".
  static std::string title(const PlanDoc::Placement& placement);
  // A heading in [0, 360) to the tenth of a degree; 359.96 is written as 360.
  static double writtenYaw(double heading);
  static double fraction(double value);

  // Adding things.
  struct OnRoute {
    std::int64_t route = 0;
    double u = 0;
    friend bool operator==(const OnRoute&, const OnRoute&) = default;
  };
  void addRegion(Point2 p);
  void addHill(Point2 p);
  void addLake(Point2 p);
  void addVillage(Point2 p);
  void addRoute(Point2 p);
  void addZone(std::int64_t route, double u);
  void addPlacement(const std::string& ref, bool scene, PlanAdd::How how, Point2 p);
  std::optional<OnRoute> nearestRoute(Point2 p, double within) const;
  static std::string referenceTitle(const std::string& ref);
  // Where new scattered placements get their seeds; the system's random source by default.
  std::function<std::int64_t()> seeds;

  // Deleting, duplicating, renaming and reversing.
  void remove(const PlanSelection& selection);
  void deleteRoutePoint(std::int64_t route, std::int64_t point);
  void deleteForkPoint(std::int64_t route, std::int64_t fork, std::int64_t point);
  void duplicatePlacement(std::int64_t placement);
  void duplicateRoute(std::int64_t route);
  void deleteRoute(std::int64_t route);
  void renameRoute(std::int64_t route, const std::string& id);
  void reverseRoute(std::int64_t route);

  // The status line about a hovered thing.
  std::optional<std::string> describe(const PlanSelection& selection) const;
  static std::string biomeTitle(const std::string& biome);

 private:
  Observable<std::optional<PlanSelection>> selection_;
  Observable<std::int64_t> active_;
  std::map<std::string, Bytes> seen_;
  std::int64_t readSerial_ = 0;  // the read whose result may be adopted
  std::int64_t lookSerial_ = 0;
  bool adopted_ = false;

  void adopt(Read read);
  void fixSelection();
  void selectionChanged();
  void activeChanged();
  std::vector<std::vector<Point2>> forkLines(const PlanDoc::Route& route, const RouteCurve& curve) const;
};

// Leg arithmetic of the profile: legs stretched to a lap, and where each leg lies on it.
struct LegsMath {
  struct Ridden {
    std::vector<double> lengths;
    std::vector<double> grades;
  };
  static Ridden ridden(const std::vector<PlanLeg>& legs, double lap, bool closed);
  static std::vector<std::pair<double, double>> spans(const std::vector<PlanLeg>& legs);
};

}  // namespace tavik
