#include "TavikModelKit/Textures/ModelTextures.h"

#include <locale.h>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace tavik {

namespace {

std::string formatG3(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3g", double(value));
  return buffer;
}

// The whole text must be one number by strtof's C-locale rules, with no
// leading white space (strtof would skip it).
std::optional<float> number(const std::string& text) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  char* end = nullptr;
  float v = strtof_l(text.c_str(), &end, c);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return v;
}

struct MeansBox {
  std::mutex lock;
  ModelTextures::Means means;
};

MeansBox& meansBox() {
  static MeansBox box;
  return box;
}

}  // namespace

bool ModelTextures::isProjected(std::string_view name) {
  return name.starts_with("proj:");
}

std::string ModelTextures::key(std::string_view texture, const ModelMaterials::Projection& projection) {
  float bump = projection.normal ? projection.bump : 0;
  return "proj:" + std::string(texture) + "|" + projection.normal.value_or("") + "|" +
         formatG3(projection.contrast) + "|" + formatG3(bump);
}

std::optional<ModelTextures::Look> ModelTextures::look(std::string_view name) {
  if (!isProjected(name)) return std::nullopt;
  name.remove_prefix(5);
  std::vector<std::string> pieces;
  for (;;) {
    auto bar = name.find('|');
    pieces.emplace_back(name.substr(0, bar));
    if (bar == std::string_view::npos) break;
    name.remove_prefix(bar + 1);
  }
  if (pieces.size() != 4 || pieces[0].empty()) return std::nullopt;
  auto contrast = number(pieces[2]);
  auto bump = number(pieces[3]);
  if (!contrast || !bump) return std::nullopt;
  Look look{pieces[0], std::nullopt, *contrast, *bump};
  if (!pieces[1].empty()) look.normal = pieces[1];
  return look;
}

void ModelTextures::installMeans(Means means) {
  auto& box = meansBox();
  std::lock_guard g(box.lock);
  box.means = std::move(means);
}

ModelTextures::Means ModelTextures::means() {
  auto& box = meansBox();
  std::lock_guard g(box.lock);
  return box.means;
}

}  // namespace tavik
