#pragma once
// Writes a workout as a ZWO file, the XML workout format other training
// software reads, so a rider can take a workout elsewhere.
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Workouts/Workout.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct WorkoutZWO {
  // One child of the workout element before it is written.
  struct Element {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attributes;
    double start = 0;    // seconds from the workout's start to its first step
    double seconds = 0;  // its length, unrounded
    friend bool operator==(const Element&, const Element&) = default;
  };
  struct TextEvent {
    double at = 0;
    std::string message;
    friend bool operator==(const TextEvent&, const TextEvent&) = default;
  };

  static Bytes encode(const Workout& workout, const std::string& author);
  // The id and ".zwo", made safe as one file name in a folder.
  static std::string fileName(const Workout& workout);

  static std::vector<TextEvent> textEvents(const Workout& workout);
  static std::vector<Element> elements(const Workout& workout);
  static Element element(const WorkoutStep& step, double start);
  static std::string seconds(double x);
  static std::string power(double x);
  static std::string escape(std::string_view text);
};

}  // namespace tavik
