#include "TavikCore/Race/Badge.h"

#include "TavikCore/Roster/BotProfile.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

Badge badge(const char* id, std::string title, const char* blurb, const char* symbol,
            const char* blurbComment = nullptr) {
  return {id, std::move(title), tr(blurb, blurbComment), symbol};
}

constexpr const char* name = "A badge's name. Short.";

}  // namespace

std::vector<Badge> Badge::all() {
  std::vector<Badge> out{
      badge("first_ride", tr("First Pedal", name), "Finish your first ride", "bicycle"),
      badge("first_win", tr("Winner", name), "Win a race", "trophy.fill"),
      badge("podium", tr("On the Box", "A badge's name: the box is the podium. Short."),
            "Finish on the podium", "medal.fill"),
      badge("kom", tr("King of the Mountain", "A badge's name: the best climber's title. Short."),
            "Set the fastest time on a climb", "mountain.2.fill"),
      badge("sprint_king", tr("Sprint King", name), "Win a sprint segment", "bolt.fill"),
      badge("road_less_travelled", tr("Road Less Travelled", name), "Take the other road at a fork",
            "arrow.triangle.branch"),
      badge("night_owl", tr("Night Owl", name), "Ride at night", "moon.stars.fill"),
      badge("early_bird", tr("Early Bird", name), "Ride at sunrise", "sunrise.fill"),
      badge("rain_rider", tr("Rain Rider", name), "Finish a ride in the rain", "cloud.rain.fill"),
      badge("martian", tr("Martian", name), "Ride on Mars", "circle.hexagonpath.fill"),
      badge("dust_devil", tr("Dust Devil", name), "Ride through a Martian dust storm", "wind"),
      badge("grand_tourist", tr("Grand Tourist", name), "Finish a Grand Tour", "map.fill"),
      badge("globetrotter", tr("Globetrotter", name), "Ride in every kind of country",
            "globe.europe.africa.fill"),
      badge("century", tr("Century", name), "100 km in total", "100.circle.fill"),
      badge("everester", tr("Everester", "A badge's name: climbing the height of Everest. Short."),
            "8,848 m of climbing in total", "arrow.up.to.line"),
      badge("big_day", tr("Big Day Out", name), "1,000 m of climbing in one ride", "figure.climbing"),
      badge("iron_legs", tr("Iron Legs", name), "A ride with 150+ TSS", "dumbbell.fill",
            "TSS is Training Stress Score; don't translate it."),
      badge("perfect_intervals", tr("Metronome", name), "Three stars on every rep of an interval session",
            "star.fill"),
      badge("streak_7", tr("Week of Wheels", name), "Ride seven days in a row", "flame.fill"),
      badge("first_workout", tr("By the Book", name), "Finish a workout", "waveform.path.ecg"),
      badge("ramp_tester", tr("Know Your Number", "A badge's name: your number is the rider's FTP. Short."),
            "Finish a ramp test", "chart.line.uptrend.xyaxis"),
      badge("sprint_star", tr("Full Gas", name), "Three stars on a free sprint", "bolt.circle.fill"),
      badge("boost_junkie", tr("Boost Junkie", name), "Use ten power-ups", "sparkles"),
      badge("level_10", tr("Double Digits", name), "Reach level 10", "10.circle.fill"),
  };
  for (const auto& rider : BotProfile::roster())
    out.push_back({"beat_" + rider.id,
                   tr("Beat %@", "A badge's name: %@ is a rival rider's name.", rider.shortName),
                   tr("Finish ahead of %@", "A badge: %@ is a rival rider's name.", rider.shortName),
                   "flag.checkered"});
  return out;
}

std::optional<Badge> Badge::find(std::string_view id) {
  for (auto& b : all())
    if (b.id == id) return b;
  return std::nullopt;
}

}  // namespace tavik
