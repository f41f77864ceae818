#pragma once
// What a ride asks of its sounds and voices: the soundtrack, the computer
// riders' chat and the coach. The ride calls these at fixed points of its
// tick; the default answers nothing and plays nothing, so a ride runs whole
// without audio (tests, the studio's test ride).
#include <cstdint>
#include <optional>
#include <string>

#include "TavikCore/Roster/BanterLines.h"
#include "TavikCore/Workouts/CoachCall.h"
#include "TavikNet/Bytes/UUID.h"

namespace tavik {

class BotRider;
class RideEngine;

// One chat line of a computer rider on screen.
struct ChatMessage {
  UUID id;
  std::string botID;
  std::string name;
  std::string emoji;
  std::uint32_t colorHex = 0;
  std::string text;
  bool ai = false;
  friend bool operator==(const ChatMessage&, const ChatMessage&) = default;
};

class RideSounds {
 public:
  // The facts a ride hands in with a line beyond the speaker's own.
  struct LineFacts {
    std::optional<std::string> route;
    std::optional<std::string> segment;
    std::optional<std::string> boost;
  };

  virtual ~RideSounds() = default;

  // The ride starts: music and voices get ready.
  virtual void start(RideEngine&) {}
  // The music's intensity this tick, and the cadence when the tempo follows it.
  virtual void music(double /*intensity*/, std::optional<double> /*cadence*/) {}
  virtual void crowd(double /*level*/) {}
  // The ride is over: the music drops to its finish level.
  virtual void finishMusic() {}
  // A computer rider speaks; `bot` none lets the chat pick the speaker.
  virtual void say(BanterEvent, const BotRider* /*bot*/, bool /*force*/, const LineFacts&) {}
  // Once a tick while the ride runs and is not fast-forwarding.
  virtual void checkBanter(RideEngine&) {}
  virtual void coachCalls(RideEngine&, double /*now*/) {}
  // The coach shows and speaks a call.
  virtual void coach(const CoachCall&) {}
  // Stops every voice at once (the rider dismissed the chat line).
  virtual void silenceChat() {}
  // The ride is shut down: voices and music stop.
  virtual void stop() {}
};

}  // namespace tavik
