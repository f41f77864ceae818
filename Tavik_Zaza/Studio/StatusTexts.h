#pragma once
// The texts of the toolbar's check status and map ID, from the open map's
// last check.
#include <optional>
#include <string>

namespace tavik {

struct StatusTexts {
  // Counts of the last report; none before the first check has finished.
  struct Counts {
    std::size_t errors = 0;
    std::size_t warnings = 0;
  };

  // "Checking…", "Checks out", or the counts ("2" errors, "1" warning) shown
  // by the view beside their icons.
  static std::string checkLabel(const std::optional<Counts>& counts);
  static std::string checkHelp(const std::optional<Counts>& counts);

  // The first 8 characters of the ID, or eight middle dots while there is none.
  static std::string mapIDLabel(const std::optional<std::string>& id);
  static std::string mapIDHelp(const std::optional<std::string>& id);
  static std::string mapIDCopiedNotice(const std::string& id);
};

}  // namespace tavik
