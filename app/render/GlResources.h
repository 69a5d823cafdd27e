#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/render/SpriteVertex.h"

namespace engine {
struct Lifeline;
class Mesh;
class Object;
class Texture;
}  // namespace engine

namespace app {

class GlyphAtlas;

// The GPU copies of meshes and textures, made on first use and again when a mesh changes.
// Entries are keyed by the CPU object and hold its lifeline, so a freed object is never
// mistaken for a new one at the same address; dead ones are dropped by Sweep().
class GlResources {
 public:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLuint extra = 0;  // vertex colours and bone weights, when the mesh has them
    GLsizei indexCount = 0;
    uint64_t revision = 0;
  };

  GlResources();
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  const GpuMesh& Mesh(const engine::Mesh& mesh);
  GLuint Texture(const engine::Texture* texture);  // null: white
  GLuint Atlas(const GlyphAtlas& atlas);
  GLuint White() const { return _white; }
  GLuint RoundSpot() const { return _spot; }  // a soft disc, for particles with no texture

  // Streams flat geometry into the shared sprite buffer and binds its vertex array.
  void UploadSprites(const std::vector<SpriteVertex>& vertices);
  // Frees the copies of objects that are gone.
  void Sweep();

 private:
  template <class T>
  struct Entry {
    std::shared_ptr<engine::Lifeline> life;
    T value;
  };
  static GLuint UploadRgba(int width, int height, const uint8_t* rgba, bool mipmaps);
  static void Release(GpuMesh& m);
  static void UploadBase(const engine::Mesh& mesh, GpuMesh& m);
  static void UploadExtras(const engine::Mesh& mesh, GpuMesh& m);
  static bool Same(const std::shared_ptr<engine::Lifeline>& a, const engine::Object& b);

  std::unordered_map<const engine::Mesh*, Entry<GpuMesh>> _meshes;
  std::unordered_map<const engine::Texture*, Entry<GLuint>> _textures;
  std::unordered_map<const GlyphAtlas*, GLuint> _atlases;
  GLuint _white = 0, _spot = 0;
  GLuint _spriteVao = 0, _spriteVbo = 0;
  size_t _spriteCapacity = 0;
};

}  // namespace app
