#include "Tavik_Zaza/Studio/StatusTexts.h"

namespace tavik {

namespace {

std::string counted(std::size_t n, const std::string& noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

}  // namespace

std::string StatusTexts::checkLabel(const std::optional<Counts>& counts) {
  if (!counts) return "Checking\u2026";
  if (counts->errors == 0 && counts->warnings == 0) return "Checks out";
  std::string label;
  if (counts->errors > 0) label = std::to_string(counts->errors);
  if (counts->warnings > 0) label += (label.empty() ? "" : " ") + std::to_string(counts->warnings);
  return label;
}

std::string StatusTexts::checkHelp(const std::optional<Counts>& counts) {
  if (!counts) return "Checking the map\u2026";
  if (counts->errors == 0 && counts->warnings == 0)
    return "The map checks out: no errors or warnings. Click for Check.";
  std::string text;
  if (counts->errors > 0) text = counted(counts->errors, "error") + " (to fix before it can be ridden)";
  if (counts->warnings > 0) text += (text.empty() ? "" : " and ") + counted(counts->warnings, "warning");
  return text + ". Click for Check.";
}

std::string StatusTexts::mapIDLabel(const std::optional<std::string>& id) {
  if (!id) return "\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7";
  return id->substr(0, 8);
}

std::string StatusTexts::mapIDHelp(const std::optional<std::string>& id) {
  if (!id) return "Working out the map's ID\u2026";
  return "The map's ID, " + *id + ". Click to copy it. It changes with every edit: races know the map by it.";
}

std::string StatusTexts::mapIDCopiedNotice(const std::string& id) {
  return "Copied the map's ID: " + id.substr(0, 12) + "\u2026";
}

}  // namespace tavik
