#include "Tavik_Zaza/Studio/WorkspaceMode.h"

namespace tavik {

namespace {

struct ModeText {
  std::string_view raw, title, symbol, description;
};

const ModeText& textOf(WorkspaceMode mode) {
  static const std::array<ModeText, 5> texts = {{
      {"plan", "Plan", "map", "The map from above: routes, their profiles, the country, and where things go"},
      {"street", "Street View", "binoculars",
       "The map in 3D: ride along a route or fly round, and move what's placed"},
      {"look", "Look", "paintpalette", "Sky, light, ground, textures, models, kit and the bots"},
      {"check", "Check", "checkmark.seal", "What's wrong, what it weighs, its files, and its details"},
      {"ride", "Ride & Race", "bicycle", "Test rides, private races, signing and sharing"},
  }};
  return texts[static_cast<std::size_t>(mode)];
}

}  // namespace

std::string_view WorkspaceModes::rawValue(WorkspaceMode mode) {
  return textOf(mode).raw;
}

std::optional<WorkspaceMode> WorkspaceModes::fromRaw(std::string_view text) {
  for (auto mode : all)
    if (rawValue(mode) == text) return mode;
  return std::nullopt;
}

std::string_view WorkspaceModes::title(WorkspaceMode mode) {
  return textOf(mode).title;
}
std::string_view WorkspaceModes::symbol(WorkspaceMode mode) {
  return textOf(mode).symbol;
}
std::string_view WorkspaceModes::description(WorkspaceMode mode) {
  return textOf(mode).description;
}
int WorkspaceModes::position(WorkspaceMode mode) {
  return static_cast<int>(mode) + 1;
}

std::string WorkspaceModes::help(WorkspaceMode mode) {
  return std::string(title(mode)) + " (Ctrl+" + std::to_string(position(mode)) +
         "): " + std::string(description(mode));
}

}  // namespace tavik
