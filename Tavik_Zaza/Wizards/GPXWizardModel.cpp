#include "Tavik_Zaza/Wizards/GPXWizardModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <thread>

#include "TavikCore/Community/MapText.h"
#include "TavikFoundation/Web/HttpClient.h"
#include "Tavik_Zaza/Library/Library.h"
#include "Tavik_Zaza/Maker/LoopPath.h"
#include "Tavik_Zaza/Maker/MapMakerError.h"
#include "Tavik_Zaza/Maker/ProfileFitter.h"
#include "Tavik_Zaza/Maker/RoadNames.h"
#include "Tavik_Zaza/Maker/RoadRouter.h"
#include "Tavik_Zaza/Maker/WebFetch.h"
#include "Tavik_Zaza/OSM/OSMBridge.h"
#include "Tavik_Zaza/OSM/OSMMapMaker.h"

namespace tavik {
namespace fs = std::filesystem;

namespace {

std::string trimmedSpacesAndTabs(std::string_view text) {
  auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// The first `count` characters of UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t count) {
  std::size_t i = 0, seen = 0;
  while (i < text.size() && seen < count) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    ++seen;
  }
  return text.substr(0, i);
}

std::size_t characterCount(const std::string& text) {
  return std::size_t(std::count_if(text.begin(), text.end(),
                                   [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string errorText(const std::exception& e) {
  return e.what();
}

std::optional<Bytes> readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (ec) return std::nullopt;
  // A file too large for the reader is refused by it with its own sentence.
  if (size > std::uintmax_t(GPXTrack::mostBytes)) return Bytes(std::size_t(GPXTrack::mostBytes) + 1);
  Bytes bytes(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return std::nullopt;
  return bytes;
}

}  // namespace

// One make: its folder, whether this make created it, and its cancel switch.
struct GPXWizardModel::Job {
  fs::path folder;
  OnCreate onCreate;
  HttpCancel cancel;
  bool created = false;  // set on the worker before its outcome is posted
};

std::shared_ptr<GPXWizardModel> GPXWizardModel::create(Services services) {
  return std::shared_ptr<GPXWizardModel>(new GPXWizardModel(std::move(services)));
}

GPXWizardModel::Services GPXWizardModel::studioServices(MainQueue& main) {
  Services s;
  s.main = &main;
  s.osm = [] {
    OSMBridge bridge;
    bridge.cache = cache();
    return std::make_unique<OSMMapMaker>(std::move(bridge));
  };
  return s;
}

GPXWizardModel::GPXWizardModel(Services services) : services_(std::move(services)) {
  if (!services_.spawn)
    services_.spawn = [](std::function<void()> work) { std::thread(std::move(work)).detach(); };
  std::set<std::string> all;
  for (const auto& row : OSMBridge::layers()) all.insert(std::string(row.identifier));
  layers.set(std::move(all));
  look.set(LookPreset::named("riders-choice").value_or(LookPreset::all().front()));
}

GPXWizardModel::~GPXWizardModel() = default;

const std::optional<fs::path>& GPXWizardModel::cache() {
  static const std::optional<fs::path> folder = OSMBridge::userCache();
  return folder;
}

const std::vector<GPXWizardModel::Time>& GPXWizardModel::times() {
  static const std::vector<Time> list = {{"any", "Rider's choice"},
                                         {"sunrise", "Sunrise"},
                                         {"day", "Day"},
                                         {"sunset", "Sunset"},
                                         {"night", "Night"}};
  return list;
}

void GPXWizardModel::setWayBack(WayBack value) {
  wayBack.set(value);
  if (value == WayBack::byRoads) findRoadsBack();
}

void GPXWizardModel::setLook(LookPreset value) {
  look.set(std::move(value));
  if (const auto* t = look->theme.asObject()->find("time"))
    if (const auto* s = t->asString()) time.set(*s);
}

// Loading.

void GPXWizardModel::load(const fs::path& file) {
  const std::string last = file.filename().string();
  phase.set(Phase::of(Phase::Kind::reading));
  loadError.set(std::nullopt);
  fileName.set(last);
  auto bytes = readBytes(file);
  if (!bytes) {
    loadError.set(last + " couldn't be read. Choose it again with Choose GPX File\u2026");
    phase.set(Phase::of(Phase::Kind::choose));
    return;
  }
  std::string fallback = file.stem().string();
  std::replace(fallback.begin(), fallback.end(), '_', ' ');
  std::replace(fallback.begin(), fallback.end(), '-', ' ');

  auto token = std::make_shared<int>(0);
  loadToken_ = token;
  std::weak_ptr<int> weakToken = token;
  auto self = shared_from_this();
  MainQueue* main = services_.main;
  services_.spawn([self, main, weakToken, fallback, data = std::move(*bytes)] {
    std::optional<GPXTrack> track;
    std::shared_ptr<const TrackAnalysis> analysis;
    std::string error;
    try {
      track = GPXTrack::parse(data);
      analysis = std::make_shared<const TrackAnalysis>(*track);
    } catch (const std::exception& e) {
      error = errorText(e);
    }
    main->post([self, weakToken, fallback, track = std::move(track), analysis, error] {
      if (weakToken.expired()) return;  // a newer load or a start over owns the state
      self->loadToken_.reset();
      if (!analysis) {
        self->loadError.set(error);
        self->phase.set(Phase::of(Phase::Kind::choose));
        return;
      }
      self->loaded(*track, analysis, fallback);
    });
  });
}

void GPXWizardModel::loaded(GPXTrack read, std::shared_ptr<const TrackAnalysis> analysed,
                            const std::string& fallback) {
  const auto raw = read.name.value_or(fallback);
  track.set(std::move(read));
  analysis.publish(analysed);
  name.set(suggestedName(raw));
  heights.set(MapMaker::HeightSource::terrain);
  roadsToken_.reset();
  roadsBack.set(std::nullopt);
  roadsState.set({});
  switch (analysed->shape) {
    case TrackAnalysis::Shape::loop:
      setWayBack(WayBack::asRecorded);
      break;
    case TrackAnalysis::Shape::outAndBack:
      setWayBack(WayBack::sameWay);
      break;
    case TrackAnalysis::Shape::oneWay:
      setWayBack(analysed->gap < 600 ? WayBack::straight : WayBack::byRoads);
      break;
  }
  phase.set(Phase::of(Phase::Kind::options));
}

// Names.

std::string GPXWizardModel::suggestedName(std::string_view raw) {
  std::string joined;
  std::size_t i = 0;
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (i < raw.size()) {
    while (i < raw.size() && space(raw[i])) ++i;
    std::size_t start = i;
    while (i < raw.size() && !space(raw[i])) ++i;
    if (i > start) joined += (joined.empty() ? "" : " ") + std::string(raw.substr(start, i - start));
  }
  std::string out = RoadNames::clean(joined).value_or(joined);
  if (out.empty()) out = joined;
  if (characterCount(out) > 40) out = trimmedSpacesAndTabs(firstCharacters(out, 40));
  if (MapText::problem(out, MapText::Kind::title)) return "My GPX Map";
  return out;
}

std::optional<std::string> GPXWizardModel::nameProblem() const {
  const auto trimmed = trimmedSpacesAndTabs(*name);
  if (trimmed.empty()) return "Give the map a name.";
  if (auto phrase = MapText::problem(trimmed, MapText::Kind::title)) return "The name " + *phrase + ".";
  return std::nullopt;
}

// What stops the make.

std::optional<std::string> GPXWizardModel::blocker() const {
  if (auto problem = nameProblem()) return problem;
  if (*heights == MapMaker::HeightSource::gpx) {
    bool any = track->has_value() && std::any_of((*track)->points.begin(), (*track)->points.end(),
                                                 [](const auto& p) { return p.ele; });
    if (!any) return "This file has no heights: choose From the terrain.";
  }
  if (*wayBack == WayBack::byRoads && roadsState->kind == RoadsState::Kind::failed) return roadsState->error;
  if (auto lap = estimatedLap(); lap && *lap < 2000) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "The lap would be only %.1f km: a lap is at least 2 km. Try Back the same way.",
                  *lap / 1000);
    return std::string(text);
  }
  return std::nullopt;
}

std::optional<double> GPXWizardModel::estimatedLap() const {
  const auto& a = *analysis;
  if (!a) return std::nullopt;
  switch (*wayBack) {
    case WayBack::sameWay:
      return a->shape == TrackAnalysis::Shape::outAndBack ? a->length : 2 * a->length;
    case WayBack::byRoads:
      if (roadsBack->has_value()) return a->length + TrackAnalysis::pathLength(**roadsBack);
      return a->length + a->gap;
    case WayBack::asRecorded:
    case WayBack::straight:
      break;
  }
  return a->length + a->gap;
}

// Roads back.

std::array<double, 4> GPXWizardModel::roadsBox(Point2 end, Point2 start, GeoFrame::LatLon origin) {
  const double d = std::hypot(end.x - start.x, end.y - start.y);
  if (d >= 60000) throw MapMakerError("The ends are too far apart to find a way back by the roads.");
  const double margin = std::max(0.4 * d, 1500.0);
  const double minX = std::min(end.x, start.x), maxX = std::max(end.x, start.x);
  const double minY = std::min(end.y, start.y), maxY = std::max(end.y, start.y);
  const double c = std::cos(origin.lat * std::numbers::pi / 180);
  return {origin.lat - (maxY + margin) / 110574, origin.lon + (minX - margin) / (111320 * c),
          origin.lat - (minY - margin) / 110574, origin.lon + (maxX + margin) / (111320 * c)};
}

void GPXWizardModel::findRoadsBack() {
  const auto a = *analysis;
  if (!a || roadsBack->has_value() || roadsState->kind == RoadsState::Kind::finding) return;
  roadsState.set(RoadsState::of(RoadsState::Kind::finding));
  auto token = std::make_shared<int>(0);
  roadsToken_ = token;
  std::weak_ptr<int> weakToken = token;
  auto self = shared_from_this();
  MainQueue* main = services_.main;
  std::shared_ptr<MapMakerOSM> osm = services_.osm ? services_.osm() : nullptr;
  services_.spawn([self, main, weakToken, a, osm] {
    std::optional<std::vector<Point2>> points;
    std::string error;
    try {
      const Point2 end = a->path.back(), start = a->path.front();
      auto box = roadsBox(end, start, a->frame.origin);
      std::vector<RoadWay> ways;
      if (osm) ways = osm->roads(box[0], box[1], box[2], box[3], a->frame, nullptr);
      points = RoadRouter::route(end, start, ways, 400);
      if (!points) error = "No roads join the track's end back to its start. Choose another way back.";
    } catch (const std::exception& e) {
      error = errorText(e);
    }
    main->post([self, weakToken, a, points = std::move(points), error] {
      if (weakToken.expired()) return;
      self->roadsToken_.reset();
      if (!points) {
        self->roadsState.set(RoadsState::of(RoadsState::Kind::failed, 0, error));
        return;
      }
      self->roadsBack.set(*points);
      self->roadsBackIsTheTrack.set(LoopPath::retraces(*points, a->path));
      self->roadsState.set(RoadsState::of(RoadsState::Kind::found, TrackAnalysis::pathLength(*points)));
    });
  });
}

// Making.

void GPXWizardModel::make(const Library& library, const std::string& author, OnCreate onCreate) {
  if (job_ || !*analysis || blocker()) return;
  make(library.newFolder(trimmedSpacesAndTabs(*name)), author, std::move(onCreate));
}

void GPXWizardModel::make(const fs::path& folder, const std::string& author, OnCreate onCreate) {
  // A second make while one runs would share (and later delete) the first one's folder.
  if (job_ || !*analysis || blocker()) return;
  const auto mapName = trimmedSpacesAndTabs(*name);
  MapMaker::Options options(mapName);
  const auto last = folder.filename().string();
  if (last.size() <= 40 && MapText::isIdentifier(last)) options.id = last;
  options.author = author;
  options.wayBack = *wayBack;
  options.heights = *heights;
  options.layers = *layers;
  options.nameRoads = *nameRoads;
  options.theme = look->applied(std::nullopt);
  if (const auto* object = options.theme.asObject()) {
    JSONObject theme = *object;
    theme.set("time", JSONValue::string(*time));
    options.theme = JSONValue::object(std::move(theme));
  }
  options.cache = cache();

  phase.set(Phase::of(Phase::Kind::making));
  progress.set(0);
  step.set("Starting\u2026");

  auto job = std::make_shared<Job>();
  job->folder = folder;
  job->onCreate = std::move(onCreate);
  job_ = job;
  auto self = shared_from_this();
  MainQueue* main = services_.main;
  std::shared_ptr<MapMakerOSM> osm = services_.osm ? services_.osm() : nullptr;
  std::shared_ptr<TerrainSource> terrain = services_.terrain ? services_.terrain() : nullptr;
  auto a = *analysis;
  services_.spawn([self, main, job, a, options = std::move(options), osm, terrain] {
    std::shared_ptr<const MapMaker::Result> result;
    std::optional<std::string> error;
    bool cancelled = false;
    std::weak_ptr<Job> weakJob = job;
    auto report = [self, main, weakJob](double fraction, const std::string& text) {
      main->post([self, weakJob, fraction, text] {
        auto running = weakJob.lock();
        if (!running || running != self->job_) return;  // a make that has ended
        self->progress.set(std::max(*self->progress, fraction));
        self->step.set(text);
      });
    };
    try {
      auto made = MapMaker::make(*a, options, osm.get(), terrain.get(), report, &job->cancel);
      if (job->cancel.cancelled()) throw TaskCancelled();
      // Only a folder this make created is ever deleted: one that appeared
      // meanwhile is left alone and the make fails.
      if (!fs::create_directory(job->folder))
        throw MapMakerError("A folder named " + job->folder.filename().string() + " is already there.");
      job->created = true;
      MapMaker::write(made.files, job->folder);
      result = std::make_shared<const MapMaker::Result>(std::move(made));
    } catch (const TaskCancelled&) {
      cancelled = true;
    } catch (const std::exception& e) {
      error = errorText(e);
    }
    main->post([self, job, result, error, cancelled] { self->finished(job, result, error, cancelled); });
  });
}

void GPXWizardModel::finished(const std::shared_ptr<Job>& job, std::shared_ptr<const MapMaker::Result> result,
                              std::optional<std::string> error, bool cancelled) {
  const bool current = job == job_;
  if (current) job_.reset();
  if (cancelled || job->cancel.cancelled() || error) {
    if (job->created) {
      std::error_code ignored;
      fs::remove_all(job->folder, ignored);
    }
    if (!current) return;
    if (error && !job->cancel.cancelled() && !cancelled)
      phase.set(Phase::failed(*error));
    else
      phase.set(Phase::of(Phase::Kind::options));
    return;
  }
  made.publish(result);
  if (!result->notes.empty())
    phase.set(Phase::done(job->folder, result->notes));
  else if (job->onCreate)
    job->onCreate(job->folder, *result);
}

void GPXWizardModel::cancel() {
  if (job_) job_->cancel.cancel();
}

void GPXWizardModel::startOver() {
  cancel();
  roadsToken_.reset();
  loadToken_.reset();
  track.set(std::nullopt);
  analysis.publish(nullptr);
  roadsBack.set(std::nullopt);
  roadsState.set({});
  phase.set(Phase::of(Phase::Kind::choose));
}

// What the sheet draws.

std::vector<GPXWizardModel::LatLon> GPXWizardModel::trackLine() const {
  if (!track->has_value()) return {};
  const auto& points = (*track)->points;
  const std::size_t n = points.size();
  if (n == 0) return {};
  const std::size_t stride = n < 5000 ? 1 : n / 2500;
  std::vector<LatLon> out;
  for (std::size_t i = 0; i < n; i += stride) out.push_back({points[i].lat, points[i].lon});
  out.push_back({points.back().lat, points.back().lon});
  return out;
}

std::vector<GPXWizardModel::LatLon> GPXWizardModel::wayBackLine() const {
  const auto& a = *analysis;
  if (!a || !track->has_value() || (*track)->points.empty()) return {};
  const auto& points = (*track)->points;
  const LatLon first{points.front().lat, points.front().lon}, last{points.back().lat, points.back().lon};
  switch (*wayBack) {
    case WayBack::sameWay:
      return {};
    case WayBack::byRoads: {
      if (!roadsBack->has_value()) return {};
      const double lat0 = a->frame.origin.lat, lon0 = a->frame.origin.lon;
      const double c = std::cos(lat0 * std::numbers::pi / 180);
      std::vector<LatLon> out{last};
      for (auto p : **roadsBack) out.push_back({lat0 - p.y / 110574, lon0 + p.x / (111320 * c)});
      out.push_back(first);
      return out;
    }
    case WayBack::asRecorded:
    case WayBack::straight:
      break;
  }
  if (a->gap > 5) return {last, first};
  return {};
}

std::vector<GPXWizardModel::ProfilePoint> GPXWizardModel::profile() const {
  const auto& a = *analysis;
  if (!a || std::none_of(a->ele.begin(), a->ele.end(), [](const auto& e) { return e.has_value(); }))
    return {};
  const auto filled = MapMaker::fillHeights(a->ele, a->path);
  const auto smoothed = ProfileFitter::smooth(filled, 8, false);
  const std::size_t n = smoothed.size();
  const std::size_t stride = n < 800 ? 1 : n / 400;
  std::vector<ProfilePoint> out;
  for (std::size_t i = 0; i < n; i += stride) out.push_back({double(i) * 5 / 1000, smoothed[i]});
  return out;
}

}  // namespace tavik
