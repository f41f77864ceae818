#pragma once
// The narrow panel beside a live test ride: the 3-D view's frame rate, the
// ride's speed and the simulated rider's power, skipping ahead, the ride's
// numbers and ending the ride. The ride itself is made and owned elsewhere;
// the panel reads it and forwards the author's actions through `Ride`, so it
// stands on nothing but this small interface.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavik {

struct RideInspector {
  // The latest reading of the 3-D view's frame meter.
  struct FrameReading {
    int fps = 0;         // frames drawn in the last second
    double meanMs = 0;   // the average time between them
    double worstMs = 0;  // the longest gap
  };
  // The frame rate over the ride so far.
  struct FrameStats {
    std::int64_t readings = 0;
    std::int64_t fpsSum = 0;
    int lowestFPS = 0;
    double worstMs = 0;
  };
  struct Options {
    enum class Power { simulated, trainer };
    enum class Style { autopilot, steady };
    int speed = 1;  // the time scale: 1, 2 or 4
    Power power = Power::simulated;
    Style style = Style::autopilot;
    int watts = 200;      // the steady power
    int threshold = 250;  // the simulated rider's threshold power
    friend bool operator==(const Options&, const Options&) = default;
  };
  // The ride engine's numbers.
  struct Riding {
    double power3s = 0;  // watts
    double speed = 0;    // metres a second
    double ridden = 0;   // metres
    std::optional<int> lap;
    std::optional<int> lapCount;
    double elapsed = 0;  // seconds
    bool race = false;
    int position = 0;
    int fieldSize = 0;
    double grade = 0;  // per cent
  };

  // What the panel needs of a test ride under way.
  class Ride {
   public:
    virtual ~Ride() = default;
    virtual std::string ridingName() const = 0;
    virtual std::string routeName() const = 0;
    virtual std::optional<FrameReading> meter() const = 0;
    virtual FrameStats frames() const = 0;
    virtual bool showsStatistics() const = 0;
    virtual void setShowsStatistics(bool shows) = 0;
    virtual Options options() const = 0;
    // Keeps the options within their limits and applies them to the ride.
    virtual void setOptions(const Options& options) = 0;
    // Does nothing outside the riding phase or without an engine.
    virtual void skipAhead(double metres) = 0;
    // The engine's numbers; nothing without an engine.
    virtual std::optional<Riding> riding() const = 0;
    // The engine's own Harder and Easier; nothing happens without an engine.
    virtual void harder() = 0;
    virtual void easier() = 0;
    // The trainer the hub is listening to, for the trainer form.
    virtual std::string trainerName() const = 0;
    // Whether the ride is in its riding phase with an app model.
    virtual bool canEnd() const = 0;
    // Ends the ride without keeping a record, then leaves the riding state.
    virtual void closeRideWithoutSaving() = 0;
    virtual void finished() = 0;
  };

  enum class Tone { red, orange, green, secondary };

  static constexpr int speeds[] = {1, 2, 4};
  static constexpr int minWatts = 50;
  static constexpr int maxWatts = 800;

  static Tone fpsTone(int fps);
  // Orange over 50 ms, else the secondary style.
  static Tone worstTone(double worstMs);
  static std::string meanText(double meanMs);
  static std::string worstText(double worstMs);
  // The "So far" text, nothing before the first counted reading.
  static std::optional<std::string> soFar(const FrameStats& frames);
  static int averageFPS(const FrameStats& frames);
  static std::string speedLabel(int speed);
  // The steady power after a step of `delta` watts, within 50 to 800.
  static int stepped(int watts, int delta);
  static std::string lapText(int lap, std::optional<int> lapCount);
  static std::string clock(double seconds);
  static std::string powerText(double watts);
  static std::string speedText(double metresPerSecond);
  static std::string distanceText(double metres);
  static std::string gradeText(double percent);
  static std::string placeText(int position, int fieldSize);

  // The steady-power buttons: 10 W less or more, written through the options.
  static void step(Ride& ride, int delta);
  // End Test Ride: only while riding with an app model.
  static void end(Ride& ride);
};

}  // namespace tavik
