#include <gtest/gtest.h>

#include "TavikModelKit/MeshData/MeshData.h"
#include "TavikModelKit/Textures/ModelTextures.h"
#include "TavikModelKit/Textures/WorldSurfaces.h"
#include "TavikScene/GL/HeadlessRenderer.h"
#include "TavikScene/Graph/Material.h"
#include "TavikScene/Graph/Scene.h"

namespace tavik {
namespace {

TEST(ModelTexturesTest, ProjectedNamesReadBack) {
  using Look = ModelTextures::Look;
  struct Case {
    const char* name;
    std::optional<Look> look;
  };
  const Case cases[] = {
      {"proj:stone||0.5|0", Look{"stone", std::nullopt, 0.5f, 0}},
      {"proj:stone|n|1.25|2.5", Look{"stone", "n", 1.25f, 2.5f}},
      {"proj:stone|n|0.5", std::nullopt},   // three pieces
      {"proj:|n|1|1", std::nullopt},        // no texture
      {"proj:stone|n| 1|1", std::nullopt},  // space before the contrast
      {"proj:stone|n|1|1x", std::nullopt},  // not wholly a number
      {"proj:stone|n|1|1|", std::nullopt},  // five pieces
      {"stone||0.5|0", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ModelTextures::look(c.name), c.look);
    EXPECT_EQ(ModelTextures::isProjected(c.name), std::string_view(c.name).starts_with("proj:"));
  }
}

TEST(ModelTexturesTest, KeysCarryBumpOnlyWithANormal) {
  ModelMaterials::Projection p;
  p.contrast = 0.5f;
  p.bump = 1;
  EXPECT_EQ(ModelTextures::key("stone", p), "proj:stone||0.5|0");
  p.normal = "stone-n";
  p.bump = 2.5f;
  p.contrast = 1.0f / 3;
  EXPECT_EQ(ModelTextures::key("stone", p), "proj:stone|stone-n|0.333|2.5");
  auto back = ModelTextures::look(ModelTextures::key("stone", p));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->normal, "stone-n");
  EXPECT_FLOAT_EQ(back->bump, 2.5f);
}

TEST(ModelTexturesTest, MeansHookIsInstalledOnce) {
  EXPECT_FALSE(ModelTextures::means());
  ModelTextures::installMeans([](const std::string& library, const std::string& texture) {
    return library == "base" ? std::optional<glm::vec3>(glm::vec3(0.5f)) : std::nullopt;
  });
  auto means = ModelTextures::means();
  ASSERT_TRUE(means);
  EXPECT_EQ(means("base", "stone"), glm::vec3(0.5f));
  EXPECT_FALSE(means("town", "stone"));
  ModelTextures::installMeans(nullptr);
}

TEST(WorldSurfacesTest, UploadsAndMemoryEstimate) {
  WorldSurfaces::Atlas atlas;
  atlas.width = 1024;
  atlas.height = 512;
  atlas.rows = 1;
  atlas.normals = true;
  atlas.bytes.assign(1024u * 512 * 4, 64);
  auto texture = WorldSurfaces::gpu(atlas);
  ASSERT_TRUE(texture);
  EXPECT_TRUE(texture->mipmaps());
  EXPECT_EQ(texture->format(), Texture::Format::rgba8);
  EXPECT_EQ(WorldSurfaces::gpuBytes(atlas), 1024LL * 512 * 16 / 3);
  atlas.bytes.pop_back();
  EXPECT_FALSE(WorldSurfaces::gpu(atlas));

  std::vector<glm::vec4> params(32, glm::vec4(0));
  params[3] = {0.5f, 0.5f, 1, 4};
  auto table = WorldSurfaces::gpu(params);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->width(), 32);
  EXPECT_EQ(table->height(), 1);
  EXPECT_EQ(table->byteCount(), 32u * 16);
  EXPECT_EQ(static_cast<const float*>(table->data())[3 * 4 + 3], 4);
  EXPECT_FALSE(WorldSurfaces::gpu(std::vector<glm::vec4>{}));
}

// The shader pieces, placed in a host surface hook, lay a slot's look over a
// face whose vertex alpha names it, and leave other faces alone.
TEST(WorldSurfacesTest, ShaderTextLaysTheLookOnCodedFaces) {
  HeadlessRenderer r;
  // One cell: a red tile (×4 in the shader), params for slot 5 with contrast 1.
  WorldSurfaces::Atlas atlas;
  atlas.width = 1024;
  atlas.height = 256;
  atlas.rows = 1;
  atlas.bytes.assign(1024u * 256 * 4, 64);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      auto* p = atlas.bytes.data() + (std::size_t(y) * 1024 + x) * 4;
      p[0] = 128, p[1] = 16, p[2] = 16;
    }
  std::vector<glm::vec4> params(32, glm::vec4(0));
  params[5] = {0.01f, 0.01f, 1, 0};  // a 100 m tile: fine enough to show at this size

  auto render = [&](float alpha, bool foliage) {
    Scene scene;
    MeshData m;
    m.positions = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    m.colors.assign(4, {0.5f, 0.5f, 0.5f, alpha});
    m.uvs.assign(4, {0, 0});
    m.indices = {0, 1, 2, 0, 2, 3};
    Material::Description d;
    d.lighting = Material::Lighting::constant;
    d.blend = Material::Blend::replace;
    d.cull = Material::Cull::none;
    d.hooks.declarations = WorldSurfaces::args() + WorldSurfaces::decl() + "vec3 vxRest = vec3(0.0);\n";
    d.hooks.surface =
        "vec3 albedo = _surface.diffuse.rgb;\n"
        "vec3 N = normalize((u_inverseView * vec4(_surface.normal, 0.0)).xyz);\n"
        "vec3 P = _surface.worldPosition;\n"
        "vec3 C = u_inverseView[3].xyz;\n"
        "float dist = length(_surface.position);\n"
        "mat4 iv = u_inverseView;\n"
        "vec3 nv = _surface.normal;\n" +
        WorldSurfaces::body(foliage, "u_time") + "_surface.diffuse.rgb = albedo;\n";
    d.uniforms["wSurf"] = Material::TextureBinding{WorldSurfaces::gpu(atlas), WorldSurfaces::atlasSampler()};
    d.uniforms["wSurfP"] =
        Material::TextureBinding{WorldSurfaces::gpu(params), WorldSurfaces::paramSampler()};
    d.uniforms["wSurfK"] = glm::vec4(1, 0, 1, 0.3f);
    scene.root()->addChild(m.node(std::make_shared<Material>(d)));
    auto cam = Node::make();
    cam->setCamera(Camera{});
    cam->setPosition({0, 3, 3});
    cam->lookAt({0, 0, 0});
    scene.root()->addChild(cam);
    Image img = r.render(scene, *cam, {16, 16});
    EXPECT_TRUE(r.renderer().lastFrame().shaderErrors.empty())
        << r.renderer().lastFrame().shaderErrors.front();
    std::vector<std::uint8_t> p(img.pixel(8, 10), img.pixel(8, 10) + 3);
    return p;
  };
  auto slot5 = WorldSurfaces::slots == 32 ? 0.25f + (5 + 0.5f) / 128 : 0;
  auto plain = render(1, false);
  EXPECT_EQ(plain[0], plain[1]);  // grey
  for (bool foliage : {false, true}) {
    auto coded = render(slot5, foliage);
    EXPECT_GT(coded[0], plain[0]);  // red × 4 / 2 brighter, green and blue darker
    EXPECT_LT(coded[1], plain[1]);
  }
}

}  // namespace
}  // namespace tavik
