#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>

#include "TavikModelKit/Textures/WorldSurfaces.h"

namespace tavik {

namespace {

struct LooksCache {
  std::mutex lock;
  std::deque<std::pair<ModelMaterials, std::vector<ModelMaterials::WorldLook>>> entries;
};

LooksCache& looksCache() {
  static LooksCache cache;
  return cache;
}

bool readable(const Image& image) {
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() == std::size_t(image.width) * std::size_t(image.height) * 4;
}

// One axis of a tent-filtered resampling: weights of source samples for each output sample.
struct Taps {
  std::vector<int> first;
  std::vector<std::vector<float>> weights;
};

Taps taps(int from, int to) {
  Taps t;
  double scale = double(from) / to;
  double radius = std::max(1.0, scale);
  for (int i = 0; i < to; ++i) {
    double centre = (i + 0.5) * scale - 0.5;
    int lo = int(std::floor(centre - radius)) + 1, hi = int(std::ceil(centre + radius)) - 1;
    std::vector<float> w;
    double sum = 0;
    for (int k = lo; k <= hi; ++k) {
      double v = std::max(0.0, 1 - std::abs(k - centre) / radius);
      w.push_back(float(v));
      sum += v;
    }
    if (sum <= 0) {  // a single nearest sample
      lo = std::clamp(int(std::lround(centre)), 0, from - 1);
      w.assign(1, 1.0f);
      sum = 1;
    }
    for (auto& v : w) v = float(v / sum);
    t.first.push_back(lo);
    t.weights.push_back(std::move(w));
  }
  return t;
}

void copyIntoCell(WorldSurfaces::Atlas& atlas, const Image& tile, int cell, int rowOffset) {
  int column = cell % 4, row = cell / 4 + rowOffset;
  const int n = WorldSurfaces::tileSize, b = WorldSurfaces::border;
  for (int y = 0; y < WorldSurfaces::cellSize; ++y)
    for (int x = 0; x < WorldSurfaces::cellSize; ++x) {
      int tx = ((x - b) % n + n) % n, ty = ((y - b) % n + n) % n;
      const std::uint8_t* src = tile.pixel(tx, ty);
      std::size_t at = (std::size_t(row * WorldSurfaces::cellSize + y) * atlas.width +
                        std::size_t(column * WorldSurfaces::cellSize + x)) *
                       4;
      atlas.bytes[at] = src[0];
      atlas.bytes[at + 1] = src[1];
      atlas.bytes[at + 2] = src[2];
      atlas.bytes[at + 3] = 255;
    }
}

}  // namespace

std::vector<ModelMaterials::WorldLook> WorldSurfaces::looks(const ModelMaterials& materials) {
  auto& cache = looksCache();
  {
    std::lock_guard g(cache.lock);
    for (const auto& [table, looks] : cache.entries)
      if (table == materials) return looks;
  }
  auto looks = materials.worldLooks();
  if (looks.size() > std::size_t(perLibrary)) looks.erase(looks.begin() + perLibrary, looks.end());
  std::lock_guard g(cache.lock);
  cache.entries.emplace_back(materials, looks);
  if (cache.entries.size() > 8) cache.entries.pop_front();
  return looks;
}

std::optional<int> WorldSurfaces::place(const ModelMaterials::Material& material,
                                        const ModelMaterials& materials, const std::string& library) {
  if (!material.texture || !material.project ||
      material.project->space != ModelMaterials::Projection::Space::world)
    return std::nullopt;
  const auto& p = *material.project;
  ModelMaterials::WorldLook look(*material.texture, p.normal, p.tile, p.contrast, p.bump);
  auto all = looks(materials);
  auto it = std::find(all.begin(), all.end(), look);
  if (it == all.end()) return std::nullopt;
  return int(it - all.begin()) + (library == "base" ? 0 : perLibrary);
}

std::optional<int> WorldSurfaces::place(float alpha) {
  if (!(alpha >= 0.25f && alpha < 0.5f)) return std::nullopt;
  return int((alpha - 0.25f) * 128);
}

std::optional<Image> WorldSurfaces::scaled(const Image& picture, int size) {
  if (!readable(picture) || size <= 0) return std::nullopt;
  Taps across = taps(picture.width, size), down = taps(picture.height, size);
  // Rows first into floats, then columns; alpha stays 255 as in a pre-filled buffer.
  std::vector<float> wide(std::size_t(picture.height) * size * 3);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < size; ++x)
      for (std::size_t k = 0; k < across.weights[x].size(); ++k) {
        int sx = std::clamp(across.first[x] + int(k), 0, picture.width - 1);
        const std::uint8_t* s = picture.pixel(sx, y);
        for (int c = 0; c < 3; ++c) wide[(std::size_t(y) * size + x) * 3 + c] += across.weights[x][k] * s[c];
      }
  Image out{size, size, std::vector<std::uint8_t>(std::size_t(size) * size * 4, 255)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float sum[3] = {};
      for (std::size_t k = 0; k < down.weights[y].size(); ++k) {
        int sy = std::clamp(down.first[y] + int(k), 0, picture.height - 1);
        for (int c = 0; c < 3; ++c) sum[c] += down.weights[y][k] * wide[(std::size_t(sy) * size + x) * 3 + c];
      }
      for (int c = 0; c < 3; ++c)
        out.rgba[(std::size_t(y) * size + x) * 4 + c] =
            std::uint8_t(std::clamp(std::lround(sum[c]), 0L, 255L));
    }
  return out;
}

std::optional<Image> WorldSurfaces::detailTile(const Image& picture) {
  auto tile = scaled(picture, tileSize);
  if (!tile) return std::nullopt;
  float lut[256];
  for (int v = 0; v < 256; ++v) {
    float x = float(v) / 255;
    lut[v] = x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
  }
  double sum[3] = {};
  for (std::size_t i = 0; i < tile->rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c) sum[c] += lut[tile->rgba[i + c]];
  float mean[3];
  const double count = double(tileSize) * tileSize;
  for (int c = 0; c < 3; ++c) mean[c] = std::max(float(sum[c] / count), 0.004f);
  for (std::size_t i = 0; i < tile->rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c) {
      float v = lut[tile->rgba[i + c]] / mean[c] * 0.25f * 255 + 0.5f;
      tile->rgba[i + c] = std::uint8_t(std::clamp(v, 0.0f, 255.0f));
    }
  return tile;
}

std::optional<WorldSurfaces::Atlas> WorldSurfaces::atlas(const std::vector<Source>& sources, bool normals) {
  Atlas a;
  struct Cell {
    std::shared_ptr<const Image> picture, normal;
  };
  std::vector<Cell> cells;
  std::map<std::string, int> known;
  for (const auto& s : sources) {
    if (s.place < 0 || s.place >= slots || !s.picture) continue;
    std::string key = s.look.texture + "|" + (normals && s.look.normal ? *s.look.normal : std::string());
    auto [it, fresh] = known.emplace(key, int(cells.size()));
    if (fresh) cells.push_back({s.picture, normals ? s.normal : nullptr});
    float bump = normals && s.normal && s.look.bump > 0 ? std::min(s.look.bump, 3.0f) : 0;
    a.params[s.place] = {1 / s.look.tile.x, 1 / s.look.tile.y, s.look.contrast, 4.0f * it->second + bump};
    ++a.filled;
  }
  if (cells.empty()) return std::nullopt;
  a.rows = int(cells.size() + 3) / 4;
  a.normals = normals;
  a.width = 4 * cellSize;
  a.height = a.rows * cellSize * (normals ? 2 : 1);
  a.bytes.resize(std::size_t(a.width) * a.height * 4);
  for (std::size_t i = 0; i < a.bytes.size(); i += 4) {
    bool normalHalf = i / 4 / std::size_t(a.width) >= std::size_t(a.rows * cellSize);
    const std::uint8_t neutral[4] = {64, 64, 64, 255}, flat[4] = {128, 128, 255, 255};
    std::copy_n(normalHalf ? flat : neutral, 4, a.bytes.begin() + std::ptrdiff_t(i));
  }
  for (std::size_t c = 0; c < cells.size(); ++c) {
    if (auto tile = detailTile(*cells[c].picture)) copyIntoCell(a, *tile, int(c), 0);
    if (normals && cells[c].normal)
      if (auto n = scaled(*cells[c].normal, tileSize)) copyIntoCell(a, *n, int(c), a.rows);
  }
  return a;
}

}  // namespace tavik
