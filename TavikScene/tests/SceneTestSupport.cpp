#include "SceneTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include <png.h>

namespace tavik::scene_test {

std::shared_ptr<Geometry> mesh(const std::vector<glm::vec3>& positions, std::vector<std::uint32_t> indices,
                               const std::vector<glm::vec3>& normals) {
  using S = Geometry::Source;
  std::vector<S> sources{
      S::floats(S::Semantic::vertex, positions.data(), positions.size() * 12, int(positions.size()), 3, 12)};
  if (!normals.empty())
    sources.push_back(
        S::floats(S::Semantic::normal, normals.data(), normals.size() * 12, int(normals.size()), 3, 12));
  int count = int(indices.size() / 3);
  return std::make_shared<Geometry>(std::move(sources), Geometry::Element{std::move(indices), count});
}

std::shared_ptr<Geometry> box(glm::vec3 size) {
  using S = Geometry::Source;
  std::vector<glm::vec3> p, n;
  std::vector<glm::vec2> uv;
  std::vector<std::uint32_t> idx;
  glm::vec3 h = size * 0.5f;
  const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const auto& a : axes) {
    glm::vec3 u = std::abs(a.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 v = glm::cross(a, u);
    auto base = std::uint32_t(p.size());
    for (int k = 0; k < 4; ++k) {
      float su = (k == 1 || k == 2) ? 1.f : -1.f, sv = k >= 2 ? 1.f : -1.f;
      p.push_back((a + u * su + v * sv) * h);
      n.push_back(a);
      uv.push_back({su * 0.5f + 0.5f, sv * 0.5f + 0.5f});
    }
    // Counter-clockwise seen from outside.
    bool ccw = glm::dot(glm::cross(u, v), a) > 0;
    if (ccw)
      idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
      idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  std::vector<S> sources{S::floats(S::Semantic::vertex, p.data(), p.size() * 12, int(p.size()), 3, 12),
                         S::floats(S::Semantic::texcoord, uv.data(), uv.size() * 8, int(uv.size()), 2, 8),
                         S::floats(S::Semantic::normal, n.data(), n.size() * 12, int(n.size()), 3, 12)};
  return std::make_shared<Geometry>(std::move(sources), Geometry::Element{idx, int(idx.size() / 3)});
}

std::shared_ptr<Geometry> plane(float size, float uvRepeat) {
  using S = Geometry::Source;
  float h = size / 2;
  std::vector<glm::vec3> p{{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
  std::vector<glm::vec2> uv{{0, 0}, {uvRepeat, 0}, {uvRepeat, uvRepeat}, {0, uvRepeat}};
  std::vector<S> sources{S::floats(S::Semantic::vertex, p.data(), p.size() * 12, 4, 3, 12),
                         S::floats(S::Semantic::texcoord, uv.data(), uv.size() * 8, 4, 2, 8)};
  return std::make_shared<Geometry>(std::move(sources), Geometry::Element{{0, 2, 1, 0, 3, 2}, 2});
}

std::shared_ptr<Material> material(Material::Lighting lighting, glm::vec4 colour) {
  Material::Description d;
  d.lighting = lighting;
  d.diffuse.color = colour;
  return std::make_shared<Material>(d);
}

std::shared_ptr<Node> camera(Scene& scene, glm::vec3 at, glm::vec3 target, Camera settings) {
  auto node = Node::make("camera");
  node->setCamera(settings);
  node->setPosition(at);
  node->lookAt(target);
  scene.root()->addChild(node);
  return node;
}

Image readPNG(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return {};
  png.format = PNG_FORMAT_RGBA;
  Image image{int(png.width), int(png.height), std::vector<std::uint8_t>(PNG_IMAGE_SIZE(png))};
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) return {};
  return image;
}

void writePNG(const Image& image, const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGBA;
  png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr);
}

void expectGolden(const Image& image, const std::string& name) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(TAVIK_TEST_DATA) / "golden";
  fs::path golden = dir / (name + ".png");
  fs::path fresh = dir / (name + ".new.png");
  const char* update = std::getenv("TAVIK_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    fs::create_directories(dir);
    writePNG(image, golden.string());
    return;
  }
  Image expected = readPNG(golden.string());
  if (expected == image) {
    fs::remove(fresh);
    return;
  }
  fs::create_directories(dir);
  writePNG(image, fresh.string());
  int differing = 0;
  if (expected.width == image.width && expected.height == image.height)
    for (std::size_t i = 0; i < image.rgba.size(); i += 4)
      differing += !std::equal(image.rgba.begin() + i, image.rgba.begin() + i + 4, expected.rgba.begin() + i);
  ADD_FAILURE() << "picture differs from " << golden << " (" << differing << " pixels"
                << (expected.width ? "" : ", no golden") << "); the new one is at " << fresh;
}

}  // namespace tavik::scene_test
