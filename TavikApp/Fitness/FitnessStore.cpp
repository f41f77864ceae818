#include "TavikApp/Fitness/FitnessStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "TavikApp/ProgressSync/SafeFile.h"
#include "TavikCore/Plans/FTPHistory.h"
#include "TavikFoundation/Files/AtomicFile.h"
#include "TavikFoundation/Files/UserFolders.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

using Analyses = std::map<std::string, RideAnalysis>;

Analyses readAnalyses(const JSONValue& json) {
  const auto* o = json.asObject();
  const auto* version = o ? o->find("version") : nullptr;
  const auto* entries = o ? o->find("analyses") : nullptr;
  if (!version || !entries || !entries->asObject()) throw MapDecodeError("", "not an analyses file");
  Analyses out;
  if (version->asSigned64() != RideAnalysis::version) return out;  // another version is ignored
  for (const auto& member : entries->asObject()->members())
    if (auto id = UUID::parse(member.key))
      out[id->uuidString()] = RideAnalysis::read(member.value, member.key);
  return out;
}

bool near(double a, double b) {
  return std::abs(a - b) < 0.5;
}

}  // namespace

FitnessStore::FitnessStore(const Rides& history, ProgressStore& progress, std::optional<fs::path> folder,
                           UserDefaults& defaults, MainQueue& main, SerialQueue& background)
    : history_(history), progress_(progress), defaults_(defaults), main_(main), background_(background) {
  const auto place = folder ? *folder : UserFolders::data() / "tavik";
  std::error_code error;
  fs::create_directories(place, error);
  url_ = place / fileName;
  profile = [&defaults] {
    if (auto saved = ProgressStore::savedProfile(defaults)) return *saved;
    RiderProfile fallback;
    fallback.weightKg = 78;
    return fallback;
  };
  declinedRise.set(defaults_.number(declinedKey));
  if (auto stored = SafeFile::read<Analyses>(url_, readAnalyses)) analyses.set(std::move(*stored));
}

FitnessStore::~FitnessStore() {
  *alive_ = false;
}

RideAnalysis FitnessStore::analysis(const Trace& trace, double ftp, double maxHR) {
  return RideAnalysis::of(trace.power, trace.heart, ftp, maxHR);
}

std::optional<RideAnalysis> FitnessStore::analysis(const UUID& ride) const {
  auto found = analyses->find(ride.uuidString());
  if (found == analyses->end()) return std::nullopt;
  return found->second;
}

void FitnessStore::analyse(const RideRecord& record, const Trace& trace) {
  if (trace.power.empty() && trace.heart.empty()) return;
  auto all = *analyses;
  all[record.id.uuidString()] = analysis(trace, record.ftp, profile().maxHR);
  analyses.set(std::move(all));
  save();
}

std::optional<FitnessStore::Trace> FitnessStore::readTrace(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || static_cast<std::uintmax_t>(info.st_size) > maxSamplesBytes)
    return std::nullopt;
  auto bytes = SafeFile::bytesOf(file);
  if (!bytes) return std::nullopt;
  try {
    const auto json = JSONValue::parse(*bytes, {8, 16'000'000, 1024});
    const auto* samples = json.asArray();
    if (!samples || samples->empty()) return std::nullopt;
    Trace trace;
    for (const auto& sample : *samples) {
      const auto* o = sample.asObject();
      const auto* p = o ? o->find("p") : nullptr;
      if (!p) return std::nullopt;
      trace.power.push_back(JSONValue::number(*p, "p"));
      const auto* hr = o->find("hr");
      trace.heart.push_back(hr && !hr->isNull() ? std::optional(JSONValue::signed64(*hr, "hr"))
                                                : std::nullopt);
    }
    return trace;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void FitnessStore::catchUp() {
  if (*catchingUp) return;
  const double maxHR = profile().maxHR;
  std::vector<Due> due;
  for (const auto& ride : history_.rides()) {
    auto held = analysis(ride.id);
    if (held && near(held->maxHR, maxHR) && near(held->ftp, ride.ftp)) continue;
    if (auto file = history_.samplesFile(ride.id)) due.push_back({ride.id.uuidString(), *file, ride.ftp});
  }
  if (due.empty()) {
    if (prune()) save();
    return;
  }
  catchingUp.set(true);
  runBatch(std::move(due), 0, maxHR);
}

void FitnessStore::runBatch(std::vector<Due> due, std::size_t from, double maxHR) {
  const std::size_t to = std::min(due.size(), from + batchSize);
  std::vector<Due> batch(due.begin() + static_cast<std::ptrdiff_t>(from),
                         due.begin() + static_cast<std::ptrdiff_t>(to));
  // The batch job gets the entries and the heart rate, never the store.
  background_.async([this, alive = std::weak_ptr<bool>(alive_), batch = std::move(batch),
                     due = std::move(due), to, maxHR]() mutable {
    auto results = std::make_shared<std::vector<std::pair<std::string, RideAnalysis>>>();
    for (const auto& entry : batch)
      if (auto trace = readTrace(entry.file))
        results->emplace_back(entry.id, analysis(*trace, entry.ftp, maxHR));
    main_.post([this, alive, results, due = std::move(due), to, maxHR]() mutable {
      auto live = alive.lock();
      if (!live || !*live) return;
      for (auto& [id, result] : *results) {
        auto all = *analyses;
        all[id] = std::move(result);
        analyses.set(std::move(all));
      }
      if (to < due.size())
        runBatch(std::move(due), to, maxHR);
      else
        finishCatchUp();
    });
  });
}

void FitnessStore::finishCatchUp() {
  prune();
  save();
  catchingUp.set(false);
}

bool FitnessStore::prune() {
  std::set<std::string> ids;
  for (const auto& ride : history_.rides()) ids.insert(ride.id.uuidString());
  auto all = *analyses;
  const auto removed = std::erase_if(all, [&](const auto& item) { return !ids.count(item.first); });
  analyses.set(std::move(all));
  return removed > 0;
}

void FitnessStore::save() const {
  JSONObject entries;
  try {
    for (const auto& [id, a] : *analyses) entries.set(id, a.json());
    const auto file = JSONValue::object({{"version", JSONValue::signedInteger(RideAnalysis::version)},
                                         {"analyses", JSONValue::object(std::move(entries))}});
    AtomicFile::write(url_, file.canonicalData(), {}, 0600);
  } catch (const std::exception&) {
    // The analyses stay in memory; the next save tries again.
  }
}

void FitnessStore::ftpChanged(double watts, FTPSource source, Date at) {
  std::vector<FTPChange> changes;
  for (const auto& [id, change] : progress_.progress->ftpChanges) changes.push_back(change);
  FTPHistory history(std::move(changes));
  const FTPChange change{at, watts, source};
  auto replaced = history.add(change, 900);
  progress_.recordFTP(change, replaced);
  if (source == FTPSource::test || source == FTPSource::detected) {
    declinedRise.set(std::nullopt);
    defaults_.remove(declinedKey);
  }
}

void FitnessStore::decline(const FTPRise& rise) {
  declinedRise.set(rise.watts);
  defaults_.set(declinedKey, JSONValue::number(rise.watts));
}

FTPHistory FitnessStore::ftpHistory() const {
  std::vector<FTPChange> set;
  for (const auto& [id, change] : progress_.progress->ftpChanges) set.push_back(change);
  std::vector<FTPRideFact> rides;
  for (const auto& r : history_.rides()) {
    auto estimate = r.ftpEstimate;
    if (!estimate) estimate = FTPTest::estimate(r.workoutID, r.intervals);
    rides.push_back({r.date, r.ftp, estimate});
  }
  return FTPHistory(std::move(set), std::move(rides));
}

std::optional<FTPRise> FitnessStore::rise(Date now) const {
  const auto lastSet = ftpHistory().lastSet();
  return FTPDetector::rise(profile().ftp, rideBests(), lastSet ? std::optional(lastSet->date) : std::nullopt,
                           *declinedRise, now);
}

RideStress FitnessStore::stress(const RideRecord& r) const {
  if (r.tss > 0 || r.normalizedPower > 0)
    return {r.movingTime, r.normalizedPower, r.intensityFactor, r.tss, r.kilojoules, StressSource::power};
  if (auto held = analysis(r.id); held && held->stress.source == StressSource::heart) return held->stress;
  return {r.movingTime, 0, 0, 0, r.kilojoules, StressSource::none};
}

std::vector<TrainingRide> FitnessStore::trainingRides() const {
  std::vector<TrainingRide> out;
  for (const auto& r : history_.rides()) {
    const auto s = stress(r);
    const double minutes = std::isfinite(r.movingTime) ? std::clamp(r.movingTime / 60, -1e15, 1e15) : 0;
    out.push_back({r.date, s.tss, r.workoutID, static_cast<std::int64_t>(minutes),
                   r.placing.has_value() || (r.courseKey && r.courseKey->starts_with("solo|race|")),
                   r.courseKey, s.source == StressSource::heart, r.distance, r.id.uuidString()});
  }
  return out;
}

std::vector<RideBests> FitnessStore::rideBests() const {
  std::vector<RideBests> out;
  for (const auto& r : history_.rides()) {
    std::optional<std::map<std::int64_t, double>> bests;
    if (auto held = analysis(r.id))
      bests = held->bests;
    else
      bests = r.powerBests;
    if (bests) out.push_back({r.date, *bests, r.id.uuidString()});
  }
  return out;
}

FitnessModel FitnessStore::model(Date now, const Calendar& calendar) const {
  return FitnessModel(trainingRides(), profile().ftp, ftpHistory(), now, calendar);
}

std::map<std::int64_t, PowerCurve::Point> FitnessStore::curve(std::optional<double> days, Date now) const {
  std::optional<Date> since;
  if (days)
    since = now - std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(*days * 86400));
  return PowerCurve::best(rideBests(), since, std::nullopt);
}

std::vector<FitnessStore::NewBest> FitnessStore::newBests(const RideRecord& record,
                                                          const std::map<std::int64_t, double>& bests) const {
  std::vector<RideBests> earlier;
  for (auto& b : rideBests())
    if (b.date < record.date) earlier.push_back(std::move(b));
  const auto allTime = PowerCurve::best(earlier, std::nullopt, std::nullopt);
  const auto recent = PowerCurve::best(earlier,
                                       record.date - std::chrono::duration_cast<Date::duration>(
                                                         std::chrono::duration<double>(FTPDetector::window)),
                                       std::nullopt);
  std::vector<NewBest> out;
  for (auto duration : PowerCurve::durations) {
    auto own = bests.find(duration);
    if (own == bests.end() || !(own->second > 0)) continue;
    const double watts = own->second;
    auto ever = allTime.find(duration);
    if (ever != allTime.end() && watts < ever->second.watts + 1) {
      auto lately = recent.find(duration);
      if (lately != recent.end() && watts >= lately->second.watts + 1)
        out.push_back({duration, watts, lately->second.watts, false});
      continue;
    }
    if (ever == allTime.end() && earlier.empty()) continue;
    out.push_back(
        {duration, watts, ever == allTime.end() ? std::nullopt : std::optional(ever->second.watts), true});
  }
  return out;
}

}  // namespace tavik
