#pragma once
// Workout files of other training software: ZWO (XML) and the ERG and MRC
// course-data tables (watts, or percent of threshold when the header says so).
// Importing one file twice gives the same id.
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Workouts/Workout.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct WorkoutImport {
  struct Failure : std::exception {
    enum class Kind { unknownFormat, unreadable, empty, tooLong };
    Kind kind;
    std::string extension;  // unknownFormat only, in lower case

    explicit Failure(Kind kind, std::string extension = {}) : kind(kind), extension(std::move(extension)) {}
    // The rider's message, looked up in the strings tables.
    std::string message() const;
    const char* what() const noexcept override;
    friend bool operator==(const Failure& a, const Failure& b) {
      return a.kind == b.kind && a.extension == b.extension;
    }

   private:
    mutable std::string text_;
  };

  // What a reader gives before the steps are tidied and the workout is made.
  struct Read {
    std::optional<std::string> name;
    std::optional<std::string> note;
    std::vector<WorkoutStep> steps;
  };

  // `ftp` (watts) scales a table in watts that names no threshold of its own.
  static Workout read(ByteView bytes, std::string_view filename, double ftp);
  static std::vector<WorkoutStep> tidy(std::vector<WorkoutStep> steps);

  static Read zwo(ByteView bytes);
  static Read table(ByteView bytes, double ftp);
  // A C-locale decimal, finite and at most 1,000,000 in magnitude.
  static std::optional<double> number(std::string_view text);
  static std::string stableID(std::string_view name, const std::vector<WorkoutStep>& steps);
};

}  // namespace tavik
