#include "TavikApp/PlanStore/PlanStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "TavikApp/ProgressSync/SafeFile.h"
#include "TavikCore/Plans/FTPHistory.h"
#include "TavikCore/Plans/PlanCatalog.h"
#include "TavikCore/Plans/PlanRaces.h"
#include "TavikCore/Plans/PlanWorkout.h"
#include "TavikFoundation/Files/AtomicFile.h"
#include "TavikFoundation/Files/UserFolders.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

std::vector<std::int64_t> tidyDays(std::vector<std::int64_t> days) {
  std::erase_if(days, [](std::int64_t d) { return d < 1 || d > 7; });
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return days;
}

// Any hash over every field, stable within one run.
std::size_t hashOf(const PlanEnrolment& e) {
  return std::hash<std::string>()(e.json().canonicalText());
}

}  // namespace

std::optional<Bytes> FolderPlanCloud::value() const {
  return SafeFile::bytesOf(folder_ / PlanStore::key);
}

void FolderPlanCloud::set(ByteView data) {
  try {
    AtomicFile::write(folder_ / PlanStore::key, data, {}, 0600);
  } catch (const std::exception&) {
    // The folder is gone or full; the enrolment stays on this computer.
  }
}

void FolderPlanCloud::changed() const {
  for (const auto& observer : observers_) observer();
}

JSONValue PlanStore::Saved::json() const {
  JSONObject o;
  if (enrolment) o.set("enrolment", enrolment->json());
  o.set("updated", JSONValue::number(storedDate(updated)));
  return JSONValue::object(std::move(o));
}

PlanStore::Saved PlanStore::Saved::read(const JSONValue& json) {
  const auto* o = json.asObject();
  if (!o) throw MapDecodeError("", "must be an object");
  const auto* updated = o->find("updated");
  if (!updated) throw MapDecodeError("updated", "is missing");
  Saved saved{std::nullopt, dateFromStored(JSONValue::number(*updated, "updated"))};
  if (const auto* e = o->find("enrolment"); e && !e->isNull())
    saved.enrolment = PlanEnrolment::read(*e, "enrolment");
  return saved;
}

Date PlanStore::systemNow() {
  return std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now());
}

Date PlanStore::distantPast() {
  return dateFromStored(-63'113'904'000);  // the year 1
}

Date PlanStore::monday(Date date, const Calendar& calendar) {
  return calendar.startOfWeek(date);
}

PlanStore::PlanStore(UserDefaults& defaults, std::optional<fs::path> folder, std::shared_ptr<PlanCloud> cloud,
                     Calendar calendar, std::optional<std::string> launchPlan, Now now)
    : defaults_(defaults),
      folder_(folder ? *folder : UserFolders::documents() / "Tavik" / "Plans"),
      cloud_(std::move(cloud)),
      calendar_(std::move(calendar)),
      now_(std::move(now)),
      updated_(distantPast()) {
  std::error_code error;
  fs::create_directories(folder_, error);
  if (auto stored = defaults_.value(key)) {
    try {
      auto saved = Saved::read(*stored);
      enrolment.set(saved.enrolment);
      updated_ = saved.updated;
    } catch (const std::exception&) {
      // An unreadable value: no enrolment, and any cloud value wins.
    }
  }
  rescan();
  if (cloud_) {
    adoptCloud();
    cloud_->observe([this, alive = std::weak_ptr<bool>(alive_)] {
      if (alive.lock()) adoptCloud();
    });
  }
  if (!launchPlan) return;
  if (*launchPlan == "none") {
    enrolment.set(std::nullopt);
    return;
  }
  const auto all = plans();
  if (std::none_of(all.begin(), all.end(), [&](const TrainingPlan& p) { return p.id == *launchPlan; }))
    return;
  enrolment.set(
      PlanEnrolment(*launchPlan, monday(now_(), calendar_), {2, 4, 6, 7}, 6, std::nullopt, 18, 250, {}));
}

std::vector<TrainingPlan> PlanStore::plans() const {
  auto all = PlanCatalog::library();
  const auto builtIn = all.size();
  for (const auto& plan : *own)
    if (std::none_of(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(builtIn),
                     [&](const TrainingPlan& p) { return p.id == plan.id; }))
      all.push_back(plan);
  return all;
}

std::optional<TrainingPlan> PlanStore::plan() const {
  if (!*enrolment) return std::nullopt;
  for (auto& p : plans())
    if (p.id == (*enrolment)->planID) return p;
  return std::nullopt;
}

void PlanStore::rescan() {
  auto read = PlanCatalog::read(folder_, TrainingPlan::Origin::imported);
  own.set(std::move(read.plans));
  fileProblems.set(std::move(read.problems));
}

void PlanStore::save(std::optional<PlanEnrolment> value) {
  enrolment.set(std::move(value));
  updated_ = now_();
  cache_.reset();
  JSONValue json;
  try {
    json = Saved{*enrolment, updated_}.json();
  } catch (const std::exception&) {
    return;  // a number JSON can't hold: kept in memory only
  }
  defaults_.set(key, json);
  if (cloud_) cloud_->set(json.canonicalData());
}

void PlanStore::adoptCloud() {
  if (!cloud_) return;
  auto bytes = cloud_->value();
  if (!bytes || bytes->size() > 1024 * 1024) return;
  try {
    auto json = JSONValue::parse(*bytes);
    auto saved = Saved::read(json);
    if (!(saved.updated > updated_)) return;
    enrolment.set(saved.enrolment);
    updated_ = saved.updated;
    cache_.reset();
    defaults_.set(key, json);
  } catch (const std::exception&) {
    // A value that doesn't read is ignored.
  }
}

void PlanStore::start(const TrainingPlan& plan, std::vector<std::int64_t> days, double hours,
                      std::optional<std::int64_t> longDay, Date start, std::int64_t rideHour, double ftp) {
  save(PlanEnrolment(plan.id, calendar_.startOfDay(start), std::move(days), hours, longDay, rideHour, ftp,
                     {}));
}

void PlanStore::update(std::vector<std::int64_t> days, double hours, std::optional<std::int64_t> longDay,
                       std::int64_t rideHour) {
  if (!*enrolment) return;
  auto e = **enrolment;
  e.days = tidyDays(std::move(days));
  e.hours = hours;
  e.longDay = longDay;
  e.rideHour = rideHour;
  save(std::move(e));
}

void PlanStore::leave() {
  save(std::nullopt);
}

void PlanStore::change(Date day, const std::optional<PlanChange::Action>& action) {
  if (!*enrolment) return;
  auto e = **enrolment;
  std::erase_if(e.changes, [&](const PlanChange& c) { return calendar_.sameDay(c.day, day); });
  if (action) e.changes.push_back({calendar_.startOfDay(day), *action});
  save(std::move(e));
}

std::optional<PlanChange::Action> PlanStore::changeOn(Date day) const {
  if (!*enrolment) return std::nullopt;
  std::optional<PlanChange::Action> found;
  for (const auto& c : (*enrolment)->changes)
    if (calendar_.sameDay(c.day, day)) found = c.action;
  return found;
}

std::optional<PlanSchedule> PlanStore::schedule(const std::vector<TrainingRide>& rides, double ftp,
                                                const std::function<std::unique_ptr<PlanFitness>()>& fitness,
                                                bool races, Date now) {
  if (!*enrolment) return std::nullopt;
  auto followed = plan();
  if (!followed) return std::nullopt;
  double stress = 0;
  for (const auto& r : rides) stress += r.tss;
  const auto hours = static_cast<std::int64_t>(std::floor(secondsOf(now) / 3600));
  const std::string cacheKey =
      std::to_string(hashOf(**enrolment)) + "|" + followed->id + "|" + std::to_string(rides.size()) + "|" +
      std::to_string(rides.empty() ? 0.0 : secondsOf(rides.front().date)) + "|" + std::to_string(stress) +
      "|" + std::to_string(ftp) + "|" + std::to_string(hours) + "|" + (races ? "true" : "false");
  if (cache_ && cache_->first == cacheKey) return cache_->second;
  const auto rider = fitness();
  const PlanWorkoutList library(PlanWorkout::library());
  std::optional<PlanSchedule> built;
  if (races)
    built.emplace(*followed, **enrolment, library, *rider, rides, CalendarRaces(), now, calendar_);
  else
    built.emplace(*followed, **enrolment, library, *rider, rides, NoRaces(), now, calendar_);
  cache_.emplace(cacheKey, built);
  return built;
}

}  // namespace tavik
