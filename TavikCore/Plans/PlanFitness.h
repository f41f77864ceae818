#pragma once
// Where a plan schedule reads the rider's form, fitness and threshold power.
#include <optional>
#include <vector>

#include "TavikCore/Plans/Calendar.h"
#include "TavikCore/Workouts/WorkoutAdvisor.h"

namespace tavik {

class PlanFitness {
 public:
  virtual ~PlanFitness() = default;
  // Fitness minus fatigue for the day of the date; none while history is short.
  virtual std::optional<double> form(Date on) const = 0;
  virtual std::optional<double> fitness(Date on) const = 0;
  virtual double ftp() const = 0;
  virtual std::optional<Date> ftpSetOn() const = 0;
};

// Fitness from a plain list of finished rides: the 120 days before the day
// asked about, once the rides go back at least 14 days.
class RideFitness : public PlanFitness {
 public:
  RideFitness(std::vector<TrainingRide> rides, double ftp, std::optional<Date> ftpSetOn, Calendar calendar)
      : rides_(std::move(rides)), ftp_(ftp), ftpSetOn_(ftpSetOn), calendar_(std::move(calendar)) {}

  std::optional<double> form(Date on) const override;
  std::optional<double> fitness(Date on) const override;
  double ftp() const override { return ftp_; }
  std::optional<Date> ftpSetOn() const override { return ftpSetOn_; }

 private:
  std::optional<TrainingLoad> load(Date on) const;

  std::vector<TrainingRide> rides_;
  double ftp_ = 0;
  std::optional<Date> ftpSetOn_;
  Calendar calendar_;
};

}  // namespace tavik
