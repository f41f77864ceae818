#pragma once
// The five workspaces an open map is worked on in, in the order of the mode
// picker and of the shortcuts Ctrl+1 to Ctrl+5.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

enum class WorkspaceMode { plan, street, look, check, ride };

struct WorkspaceModes {
  static constexpr std::array<WorkspaceMode, 5> all = {WorkspaceMode::plan, WorkspaceMode::street,
                                                       WorkspaceMode::look, WorkspaceMode::check,
                                                       WorkspaceMode::ride};

  // The stored and launch-flag text: "plan", "street", "look", "check", "ride".
  static std::string_view rawValue(WorkspaceMode mode);
  // The mode of a raw value, letter case included; nothing for any other text.
  static std::optional<WorkspaceMode> fromRaw(std::string_view text);
  static std::string_view title(WorkspaceMode mode);
  // A freedesktop icon name standing in for the mode's symbol.
  static std::string_view symbol(WorkspaceMode mode);
  static std::string_view description(WorkspaceMode mode);
  // 1 to 5, the digit of the mode's shortcut.
  static int position(WorkspaceMode mode);
  // The picker segment's help: "Plan (Ctrl+1): The map from above: ...".
  static std::string help(WorkspaceMode mode);
};

}  // namespace tavik
