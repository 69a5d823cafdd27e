#pragma once

#include <epoxy/gl.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
class Log;
}

namespace app {

// A linked shader program. Sources come from files; one that is missing or does not compile
// is logged with its path and the built-in fallback sources are used instead, so the game
// still draws (plainly).
class GlProgram {
 public:
  struct Sources {
    std::string vertex;
    std::string fragment;
  };

  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // `name`.vert and `name`.frag under `dir`.
  bool Load(const std::filesystem::path& dir, const std::string& name, const Sources& fallback,
            engine::Log& log) {
    return Load(dir, name, name, fallback, log);
  }
  // `vertex`.vert and `fragment`.frag under `dir`: programs can share a vertex shader.
  bool Load(const std::filesystem::path& dir, const std::string& vertex,
            const std::string& fragment, const Sources& fallback, engine::Log& log);
  bool UsesFallback() const { return _fallback; }
  GLuint Id() const { return _id; }
  void Use() const { glUseProgram(_id); }
  // -1 for a uniform the program does not have (GL ignores those).
  GLint Uniform(const char* name);

 private:
  static GLuint Compile(GLenum type, const std::string& source, std::string& error);
  static GLuint Link(const Sources& s, std::string& error);

  GLuint _id = 0;
  bool _fallback = false;
  std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace app
