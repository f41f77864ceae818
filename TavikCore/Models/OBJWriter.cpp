#include "TavikCore/Models/OBJWriter.h"

#include <cmath>
#include <cstdio>

#include "TavikCore/Models/SRGB.h"
#include "TavikFoundation/Text/NumberText.h"

namespace tavik {
namespace {

void appendExact(std::string& out, float value) {
  if (value == 0)
    out += '0';
  else
    appendShortest(out, value);
}

class TextBuilder {
 public:
  TextBuilder(std::string& out, OBJWriter::Precision precision) : out_(out), precision_(precision) {}

  void coordinate(float value) {
    if (precision_.kind == OBJWriter::Precision::Kind::exact)
      appendExact(out_, value);
    else
      appendFixed(out_, value, precision_.count);
  }
  void textureNumber(float value) {
    if (precision_.kind == OBJWriter::Precision::Kind::exact)
      appendExact(out_, value);
    else
      appendFixed(out_, value, 5);
  }
  void triple(const char* keyword, Vec3f v) {
    out_ += keyword;
    coordinate(v.x);
    out_ += ' ';
    coordinate(v.y);
    out_ += ' ';
    coordinate(v.z);
  }

  void mesh(const OBJModel::Mesh& mesh, bool colours) {
    std::size_t count = mesh.positions.size();
    for (std::size_t i = 0; i < count; ++i) {
      triple("v ", mesh.positions[i]);
      if (colours) {
        Vec3f c = i < mesh.colors.size() ? SRGB::encode(mesh.colors[i]) : Vec3f{1, 1, 1};
        for (float channel : {c.x, c.y, c.z}) {
          out_ += ' ';
          appendFixed(out_, channel, 4);
        }
      }
      out_ += '\n';
    }
    bool uvs = count > 0 && mesh.uvs.size() == count;
    bool sway = uvs && mesh.sway.size() == count;
    if (uvs)
      for (std::size_t i = 0; i < count; ++i) {
        out_ += "vt ";
        textureNumber(mesh.uvs[i].x);
        out_ += ' ';
        textureNumber(mesh.uvs[i].y);
        if (sway) {
          out_ += ' ';
          textureNumber(mesh.sway[i]);
        }
        out_ += '\n';
      }
    bool normals = mesh.normalsFromFile && mesh.normals.size() == count;
    if (normals)
      for (Vec3f n : mesh.normals) {
        out_ += "vn ";
        for (float c : {n.x, n.y}) {
          appendFixed(out_, c, 5);
          out_ += ' ';
        }
        appendFixed(out_, n.z, 5);
        out_ += '\n';
      }
    if (!mesh.material.empty()) {
      out_ += "usemtl ";
      out_ += mesh.material;
      out_ += '\n';
    }
    faces(mesh, uvs, normals);
    vertexBase_ += count;
    if (uvs) uvBase_ += count;
    if (normals) normalBase_ += count;
  }

 private:
  void faces(const OBJModel::Mesh& mesh, bool uvs, bool normals) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      out_ += 'f';
      for (std::size_t k = i; k < i + 3; ++k) {
        auto index = static_cast<std::int64_t>(mesh.indices[k]);
        out_ += ' ';
        appendInteger(out_, index + vertexBase_);
        if (uvs || normals) out_ += '/';
        if (uvs) appendInteger(out_, index + uvBase_);
        if (normals) {
          out_ += '/';
          appendInteger(out_, index + normalBase_);
        }
      }
      out_ += '\n';
    }
  }

  std::string& out_;
  OBJWriter::Precision precision_;
  std::int64_t vertexBase_ = 1;
  std::int64_t uvBase_ = 1;
  std::int64_t normalBase_ = 1;
};

}  // namespace

std::string OBJWriter::write(const OBJModel& model, const std::vector<std::string>& header,
                             Precision precision) {
  std::string out;
  out.reserve(static_cast<std::size_t>(model.triangles()) * 120);
  for (const std::string& text : header) {
    out += "# ";
    for (char c : text) out += c == '\n' || c == '\r' ? ' ' : c;
    out += '\n';
  }
  bool colours = model.hasVertexColours();
  TextBuilder builder(out, precision);
  for (const OBJModel::Part& part : model.parts) {
    if (part.name) {
      out += "o ";
      out += *part.name;
      out += '\n';
      if (part.pivot != Vec3f{}) {
        builder.triple("# pivot ", part.pivot);
        out += '\n';
      }
    }
    for (const OBJModel::Mesh& mesh : part.meshes) builder.mesh(mesh, colours);
  }
  return out;
}

std::string OBJWriter::fixed(float value, int decimals) {
  return fixedText(value, decimals);
}

Vec3f OBJWriter::srgb(Vec3f linear) {
  return SRGB::encode(linear);
}

std::string OBJWriter::hex(Vec3f linear) {
  Vec3f c = srgb(linear);
  char text[8];
  auto byte = [](float channel) {
    return static_cast<unsigned>(std::round(static_cast<double>(channel) * 255));
  };
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.x), byte(c.y), byte(c.z));
  return text;
}

}  // namespace tavik
