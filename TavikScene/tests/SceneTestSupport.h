#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TavikScene/GL/HeadlessRenderer.h"
#include "TavikScene/Graph/Geometry.h"
#include "TavikScene/Graph/Material.h"
#include "TavikScene/Graph/Node.h"
#include "TavikScene/Graph/Scene.h"

namespace tavik::scene_test {

// A box of the given size centred on the origin, with outward normals and
// per-face texture coordinates (24 vertices, 12 triangles).
std::shared_ptr<Geometry> box(glm::vec3 size);
// A square in the x-z plane facing +y, `uvRepeat` texture repeats across it, no normals.
std::shared_ptr<Geometry> plane(float size, float uvRepeat = 1);
// Geometry from plain arrays (positions as vec3, optional normals).
std::shared_ptr<Geometry> mesh(const std::vector<glm::vec3>& positions, std::vector<std::uint32_t> indices,
                               const std::vector<glm::vec3>& normals = {});

std::shared_ptr<Material> material(Material::Lighting lighting, glm::vec4 colour);
std::shared_ptr<Node> camera(Scene& scene, glm::vec3 at, glm::vec3 target, Camera settings = {});

// Compares a picture with "golden/<name>.png" in the tests' data. A
// difference (or a missing golden) writes "<name>.new.png" beside it for a
// person to look at; TAVIK_UPDATE_GOLDEN=1 overwrites the golden instead.
void expectGolden(const Image& image, const std::string& name);

Image readPNG(const std::string& path);
void writePNG(const Image& image, const std::string& path);

// One windowless renderer for a whole test suite.
class RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shared() = std::make_unique<HeadlessRenderer>(); }
  static void TearDownTestSuite() { shared().reset(); }
  static HeadlessRenderer& headless() { return *shared(); }

 private:
  static std::unique_ptr<HeadlessRenderer>& shared() {
    static std::unique_ptr<HeadlessRenderer> r;
    return r;
  }
};

}  // namespace tavik::scene_test
