#pragma once

#include <epoxy/gl.h>

#include <string>

namespace app {

// The key light's depth texture and the framebuffer that renders into it. Sampled with
// depth comparison and linear filtering, so each lookup is already a 2x2 percentage-closer
// filter; outside the map everything reads as lit.
class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Makes the map `size` texels square (again only when the size changes). False, with the
  // reason in `error`, when the driver cannot render into it.
  bool Ensure(int size, std::string& error);
  // Binds the framebuffer, sets the viewport and clears the depth.
  void BeginPass() const;
  GLuint Texture() const { return _texture; }
  int Size() const { return _size; }

 private:
  void Release();

  GLuint _texture = 0, _framebuffer = 0;
  int _size = 0;
};

}  // namespace app
