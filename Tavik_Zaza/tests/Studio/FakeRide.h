#pragma once
// A test ride that exists only in memory: its state is set by the test, and
// every action the inspector forwards is recorded.
#include <algorithm>
#include <string>
#include <vector>

#include "Tavik_Zaza/Studio/RideInspector.h"

namespace tavik {

struct FakeRide final : RideInspector::Ride {
  std::string ridingText = "Hill Loop";
  std::string route = "Main";
  std::optional<RideInspector::FrameReading> reading;
  RideInspector::FrameStats stats;
  bool statistics = false;
  RideInspector::Options opts;
  std::optional<RideInspector::Riding> numbers;
  std::string trainer = "Kickr 1234";
  bool ridingPhase = true;
  bool hasApp = true;
  std::vector<std::string> calls;

  std::string ridingName() const override { return ridingText; }
  std::string routeName() const override { return route; }
  std::optional<RideInspector::FrameReading> meter() const override { return reading; }
  RideInspector::FrameStats frames() const override { return stats; }
  bool showsStatistics() const override { return statistics; }
  void setShowsStatistics(bool shows) override { statistics = shows; }
  RideInspector::Options options() const override { return opts; }
  void setOptions(const RideInspector::Options& options) override {
    opts = options;
    calls.push_back("options " + std::to_string(options.watts));
  }
  void skipAhead(double metres) override { calls.push_back("skip " + std::to_string(int(metres))); }
  std::optional<RideInspector::Riding> riding() const override { return numbers; }
  void harder() override {
    if (numbers) calls.push_back("harder");
  }
  void easier() override {
    if (numbers) calls.push_back("easier");
  }
  std::string trainerName() const override { return trainer; }
  bool canEnd() const override { return ridingPhase && hasApp; }
  void closeRideWithoutSaving() override { calls.push_back("close without saving"); }
  void finished() override {
    calls.push_back("finished");
    ridingPhase = false;
  }
};

}  // namespace tavik
