#pragma once
// The rider's enrolment in a training plan, kept in the user defaults and
// shared through a cloud key-value value so every computer follows the same
// plan (the newer stamp wins), the rider's own plan files, day-by-day
// changes, and the plan's schedule with a cache of one. Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Plans/PlanEnrolment.h"
#include "TavikCore/Plans/PlanSchedule.h"
#include "TavikCore/Plans/TrainingPlan.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Defaults/UserDefaults.h"
#include "TavikFoundation/Runtime/Observable.h"

namespace tavik {

// The shared copy of the enrolment: one value. This system links no cloud
// service; a folder kept in sync by other means can serve.
class PlanCloud {
 public:
  virtual ~PlanCloud() = default;
  virtual std::optional<Bytes> value() const = 0;
  virtual void set(ByteView data) = 0;
  // Calls `action` on the main thread when another computer changed the value.
  virtual void observe(std::function<void()> action) = 0;
};

// The value as the file "tavik.trainingPlan" in a folder.
class FolderPlanCloud final : public PlanCloud {
 public:
  explicit FolderPlanCloud(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::optional<Bytes> value() const override;
  void set(ByteView data) override;
  void observe(std::function<void()> action) override { observers_.push_back(std::move(action)); }
  // The folder may have changed (focus regained, a folder watch fired).
  void changed() const;

 private:
  std::filesystem::path folder_;
  std::vector<std::function<void()>> observers_;
};

class PlanStore {
 public:
  static constexpr const char* key = "tavik.trainingPlan";
  static constexpr const char* launchFlag = "tavik-plan";

  // The stored record; "updated" stamps the last change on any computer.
  struct Saved {
    std::optional<PlanEnrolment> enrolment;
    Date updated;
    JSONValue json() const;
    static Saved read(const JSONValue& json);  // throws MapDecodeError
    friend bool operator==(const Saved&, const Saved&) = default;
  };
  using Now = std::function<Date()>;

  // `folder`: the rider's own plans, by default "Tavik/Plans" in the
  // documents folder. `launchPlan` is the value of "-tavik-plan": "none" or a
  // plan id, used for this run only.
  PlanStore(UserDefaults& defaults, std::optional<std::filesystem::path> folder,
            std::shared_ptr<PlanCloud> cloud, Calendar calendar,
            std::optional<std::string> launchPlan = std::nullopt, Now now = systemNow);
  PlanStore(const PlanStore&) = delete;
  PlanStore& operator=(const PlanStore&) = delete;

  Observable<std::optional<PlanEnrolment>> enrolment;
  Observable<std::vector<TrainingPlan>> own;
  Observable<std::vector<std::string>> fileProblems;

  const std::filesystem::path& folder() const { return folder_; }
  Date updated() const { return updated_; }

  // Built-in plans, then own plans whose ids no built-in plan has.
  std::vector<TrainingPlan> plans() const;
  std::optional<TrainingPlan> plan() const;
  void rescan();

  void start(const TrainingPlan& plan, std::vector<std::int64_t> days, double hours,
             std::optional<std::int64_t> longDay, Date start, std::int64_t rideHour, double ftp);
  void update(std::vector<std::int64_t> days, double hours, std::optional<std::int64_t> longDay,
              std::int64_t rideHour);
  void leave();
  // Replaces the changes of that calendar day; no action undoes them.
  void change(Date day, const std::optional<PlanChange::Action>& action);
  std::optional<PlanChange::Action> changeOn(Date day) const;

  // The schedule, built anew only when its inputs or the clock hour change.
  std::optional<PlanSchedule> schedule(const std::vector<TrainingRide>& rides, double ftp,
                                       const std::function<std::unique_ptr<PlanFitness>()>& fitness,
                                       bool races, Date now);

  // The start of the Monday of the date's week.
  static Date monday(Date date, const Calendar& calendar);
  static Date systemNow();
  static Date distantPast();

 private:
  void save(std::optional<PlanEnrolment> value);
  void adoptCloud();

  UserDefaults& defaults_;
  std::filesystem::path folder_;
  std::shared_ptr<PlanCloud> cloud_;
  Calendar calendar_;
  Now now_;
  Date updated_;
  std::optional<std::pair<std::string, std::optional<PlanSchedule>>> cache_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavik
