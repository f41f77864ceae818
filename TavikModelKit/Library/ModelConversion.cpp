#include <cmath>

#include "TavikCore/Theme/Atmosphere.h"
#include "TavikCore/Models/BoxProjection.h"
#include "TavikModelKit/Library/ModelLibrary.h"
#include "TavikModelKit/MeshData/BuildMat.h"
#include "TavikModelKit/Textures/ModelTextures.h"
#include "TavikModelKit/Textures/WorldSurfaces.h"

namespace tavik {

namespace {

using Look = ModelMaterials::Look;
using Space = ModelMaterials::Projection::Space;

glm::vec3 vec(Vec3f v) {
  return {v.x, v.y, v.z};
}
glm::vec2 vec(Vec2f v) {
  return {v.x, v.y};
}

bool detailed(ModelLibrary::Level level) {
  return level != ModelLibrary::Level::far && level != ModelLibrary::Level::distant;
}

// The model's winding, worked out once per conversion and only when needed.
struct Winding {
  const OBJModel& model;
  std::optional<float> value;
  float get() {
    if (!value) {
      std::vector<BoxProjection::Mesh> meshes;
      for (const auto& part : model.parts)
        for (const auto& mesh : part.meshes) meshes.push_back({mesh.positions, mesh.indices});
      value = BoxProjection::winding(meshes);
    }
    return *value;
  }
};

std::vector<glm::vec2> flipped(const OBJModel::Mesh& mesh) {
  std::vector<glm::vec2> uvs;
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    glm::vec2 uv = i < mesh.uvs.size() ? vec(mesh.uvs[i]) : glm::vec2(0);
    uvs.push_back(i < mesh.uvs.size() ? glm::vec2(uv.x, 1 - uv.y) : glm::vec2(0));
  }
  return uvs;
}

glm::vec3 pieceColour(const std::optional<ModelMaterials::Material>& entry,
                      const std::optional<ModelMaterials::Projection>& projection, const OBJModel::Mesh& mesh,
                      const std::string& library) {
  if (projection && projection->own) {
    if (!entry->texture) return glm::vec3(1);
    auto means = ModelTextures::means();
    auto mean = means ? means(library, *entry->texture) : std::nullopt;
    return mean.value_or(glm::vec3(1));
  }
  if (entry && entry->color) return vec(*entry->color);
  if (!mesh.material.empty() || !mesh.colors.empty()) return glm::vec3(1);
  return vec(Atmosphere::lin(0x808080, 1));
}

ModelLibrary::Piece convertMesh(const OBJModel::Mesh& mesh, const OBJModel::Part& part,
                                const std::string& name, const ModelMaterials& materials,
                                ModelLibrary::Level level, const std::string& library, Winding& winding) {
  const std::string& m = mesh.material;
  ModelLibrary::Piece piece;
  piece.material = m;
  std::optional<ModelMaterials::Material> entry;
  if (!m.empty()) entry = materials.material(m, name);
  if (ModelMaterials::isTint(m)) piece.tint = m;
  piece.look = ModelMaterials::look(m);

  std::optional<ModelMaterials::Projection> projection;
  if (entry && entry->project &&
      (piece.look == Look::plain || piece.look == Look::drape ||
       (piece.look == Look::sway && entry->project->space == Space::world)))
    projection = entry->project;

  piece.colour = pieceColour(entry, projection, mesh, library);
  piece.glow = entry ? entry->glow : 0;
  piece.doubleSided = entry && entry->doubleSided;
  glm::vec3 multiplier = piece.tint ? glm::vec3(1) : piece.colour;

  float alpha = 1;
  if (projection && projection->space == Space::world && detailed(level) && entry->texture)
    if (auto slot = WorldSurfaces::place(*entry, materials, library))
      alpha = 0.25f + (*slot + 0.5f) * 0.0078125f;

  std::vector<glm::vec4> colours;
  if (!mesh.colors.empty())
    for (const auto& c : mesh.colors) colours.emplace_back(vec(c) * multiplier, alpha);
  else
    colours.assign(mesh.positions.size(), glm::vec4(multiplier, alpha));
  std::vector<Vec3f> normals = mesh.normalsFromFile ? mesh.normals : std::vector<Vec3f>{};

  MeshData& out = piece.mesh;
  bool boxed = projection && projection->space == Space::box && entry->texture;
  auto copyPlain = [&](std::vector<glm::vec2> uvs) {
    for (const auto& p : mesh.positions) out.positions.emplace_back(vec(p));
    out.colors = colours;
    out.uvs = std::move(uvs);
    out.indices = mesh.indices;
    for (const auto& n : normals) out.normals.emplace_back(vec(n));
  };
  if (boxed && detailed(level)) {
    auto result =
        BoxProjection::apply(mesh.positions, mesh.indices, normals, winding.get(), part.pivot, *projection);
    for (auto s : result.source) {
      out.positions.emplace_back(vec(mesh.positions[s]));
      out.colors.push_back(s < colours.size() ? colours[s] : glm::vec4(multiplier, alpha));
      if (!normals.empty()) out.normals.emplace_back(vec(normals[s]));
    }
    for (const auto& uv : result.uvs) out.uvs.push_back(vec(uv));
    out.indices = std::move(result.indices);
    piece.texture = entry->texture;
    piece.surface = ModelTextures::key(*entry->texture, *projection);
  } else if (boxed) {
    copyPlain(ModelLibrary::flags(mesh, piece.look));
  } else if ((piece.look == Look::plain || piece.look == Look::drape) && !projection && entry &&
             entry->texture) {
    copyPlain(flipped(mesh));
    piece.texture = entry->texture;
  } else if (piece.look == Look::screen) {
    copyPlain(flipped(mesh));
  } else if (auto wall = entry && entry->build && piece.look == Look::plain
                             ? BuildMats::named(entry->build->wall)
                             : std::nullopt,
             roof = wall ? BuildMats::named(entry->build->roof) : std::nullopt;
             wall && roof) {
    copyPlain(std::vector<glm::vec2>(mesh.positions.size(), BuildMats::uv(*wall, *roof, entry->build->seed)));
  } else {
    copyPlain(ModelLibrary::flags(mesh, piece.look));
  }
  if (piece.look == Look::halo)
    for (std::size_t i = 0; i < out.colors.size(); ++i)
      out.colors[i].a = i < mesh.sway.size() ? 10 * mesh.sway[i] : 0.1f;
  return piece;
}

}  // namespace

std::vector<glm::vec2> ModelLibrary::flags(const OBJModel::Mesh& mesh, ModelMaterials::Look look) {
  std::vector<glm::vec2> out;
  out.reserve(mesh.positions.size());
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    glm::vec2 uv = i < mesh.uvs.size() ? vec(mesh.uvs[i]) : glm::vec2(0);
    std::optional<float> s = i < mesh.sway.size() ? std::optional<float>(mesh.sway[i]) : std::nullopt;
    switch (look) {
      case Look::sway:
        out.emplace_back(uv.x, s ? 1 + 0.98f * *s : 1.0f);
        break;
      case Look::leaves:
        out.emplace_back(0.99f * uv.x, 6 + (std::round(15 * s.value_or(0)) + 0.98f * uv.y) * 0.0625f);
        break;
      case Look::windows:
      case Look::halo:
      case Look::board:
      case Look::light:
        out.push_back(uv);
        break;
      case Look::flutter:
        out.emplace_back(uv.x, s ? 4 + std::min(0.98f, *s) : 4.0f);
        break;
      case Look::screen:
        out.emplace_back(uv.x, 1 - uv.y);
        break;
      default:
        out.emplace_back(0, 0);
        break;
    }
  }
  return out;
}

ModelLibrary::Model ModelLibrary::convert(const OBJModel& model, const std::string& name,
                                          const ModelMaterials& materials, Level level,
                                          const std::string& library) {
  Model out;
  out.name = name;
  Winding winding{model, std::nullopt};
  for (const auto& part : model.parts) {
    Part p{part.name, vec(part.pivot), {}, part.opens};
    for (const auto& mesh : part.meshes)
      p.pieces.push_back(convertMesh(mesh, part, name, materials, level, library, winding));
    out.parts.push_back(std::move(p));
  }
  return out;
}

}  // namespace tavik
