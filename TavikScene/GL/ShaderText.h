#pragma once

#include <string>

#include "TavikScene/Graph/Material.h"

namespace tavik::shader_text {

// Limits the material shaders are written for.
constexpr int maxLights = 8;

std::string materialVertex(const Material::Hooks& hooks);
std::string materialFragment(const Material::Hooks& hooks);
std::string depthFragment();

std::string fullscreenVertex();
std::string shadowMaskFragment();
std::string brightFragment();
std::string blurFragment();
std::string compositeFragment();

std::string particleVertex();
std::string particleFragment();

}  // namespace tavik::shader_text
