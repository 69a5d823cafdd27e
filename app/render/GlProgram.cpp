/*
 * Builds a GL program from two shader sources and remembers its uniform locations. Load reads both
 * files, then Link compiles and joins them; the first step that fails leaves its reason in one
 * error string and sends Load to the fallback sources. An id of 0 means no program throughout, and
 * the GL calls need a current context.
 */
#include "app/render/GlProgram.h"

#include "engine/core/FileReader.h"
#include "engine/core/Log.h"

namespace app {

namespace {

bool ReadFile(const std::filesystem::path& file, std::string& out) {
  engine::FileReader::Result read =
      engine::FileReader::Read(file, engine::FileReader::kConfigLimit);
  out = std::move(read.bytes);
  return static_cast<bool>(read);
}

}  // namespace

GlProgram::~GlProgram() {
  if (_id) glDeleteProgram(_id);
}

// Returns 0 on failure, with up to 1023 characters of the driver's log in error and the shader
// object already deleted.
GLuint GlProgram::Compile(GLenum type, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint GlProgram::Link(const Sources& s, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, s.vertex, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, s.fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only marks attached shaders for deletion, so they live as long as the program does and
  // their ids need not be kept.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

bool GlProgram::Load(const std::filesystem::path& dir, const std::string& vertex,
                     const std::string& fragment, const Sources& fallback, engine::Log& log) {
  Sources s;
  std::filesystem::path vert = dir / (vertex + ".vert"), frag = dir / (fragment + ".frag");
  const std::string& name = fragment;
  std::string error;
  if (!ReadFile(vert, s.vertex)) {
    error = "shader source " + vert.string() + " cannot be read";
  } else if (!ReadFile(frag, s.fragment)) {
    error = "shader source " + frag.string() + " cannot be read";
  } else if ((_id = Link(s, error)) == 0) {
    error = "shader '" + name + "' (" + vert.string() + ", " + frag.string() + "): " + error;
  }
  if (_id) return true;
  log.Error("{}; drawing with the built-in plain shader", error);
  // Set before the fallback is linked, so UsesFallback is true even when Load ends up returning
  // false.
  _fallback = true;
  std::string fallbackError;
  _id = Link(fallback, fallbackError);
  if (!_id) log.Error("built-in shader '{}' failed: {}", name, fallbackError);
  return _id != 0;
}

// Asks GL once per name and keeps the answer, -1 included. Locations belong to the linked program,
// so call this only after Load.
GLint GlProgram::Uniform(const char* name) {
  auto it = _uniforms.find(name);
  if (it == _uniforms.end()) it = _uniforms.emplace(name, glGetUniformLocation(_id, name)).first;
  return it->second;
}

}  // namespace app
