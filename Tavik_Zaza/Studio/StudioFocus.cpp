#include "Tavik_Zaza/Studio/StudioFocus.h"

namespace tavik {

std::optional<std::string> StudioFocus::file() const {
  if (!path) return std::nullopt;
  return path->substr(0, path->find('#'));
}

}  // namespace tavik
