#include "TavikScene/GL/Program.h"

#include <epoxy/gl.h>

namespace tavik {

namespace {

GLuint compile(GLenum stage, const std::string& text) {
  GLuint s = glCreateShader(stage);
  const char* source = text.c_str();
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    glDeleteShader(s);
    throw Program::CompileError(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                " shader does not compile: " + log);
  }
  return s;
}

}  // namespace

Program::Program(const std::string& vertex, const std::string& fragment) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex);
  GLuint fs = 0;
  try {
    fs = compile(GL_FRAGMENT_SHADER, fragment);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glBindAttribLocation(id_, 0, "a_position");
  glLinkProgram(id_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof log - 1, nullptr, log);
    glDeleteProgram(id_);
    throw CompileError(std::string("shaders do not link: ") + log);
  }
}

Program::~Program() {
  glDeleteProgram(id_);
}

int Program::location(const std::string& name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  int at = glGetUniformLocation(id_, name.c_str());
  locations_.emplace(name, at);
  return at;
}

unsigned Program::blockIndex(const std::string& name) {
  return glGetUniformBlockIndex(id_, name.c_str());
}

}  // namespace tavik
