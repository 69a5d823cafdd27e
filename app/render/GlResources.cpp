/*
 * Keeps the GL copies of engine meshes, textures and glyph atlases, made on first request and
 * found again by the object's address. Because an address can be reused, mesh and texture entries
 * also hold the object's lifeline, which tells a new object from the old one and lets Sweep drop
 * entries whose object has died. Sprites and UI share one streaming vertex buffer that is refilled
 * for each batch. Creation, use and destruction need the GL context to be current.
 */
#include "app/render/GlResources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/render/GlyphAtlas.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace app {

namespace {

// White pixels whose alpha falls from the centre to zero at the rim. At side 32, pixel (15, 15)
// lies about 0.044 from the centre, so a is 0.956 and alpha 0.956 squared times 255, or 232; a
// corner lies beyond 1 and is clamped to 0.
std::vector<uint8_t> SpotPixels(int side) {
  std::vector<uint8_t> px(static_cast<size_t>(side) * side * 4, 255);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      float dx = (x + 0.5f) / side * 2 - 1, dy = (y + 0.5f) / side * 2 - 1;
      float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      px[(static_cast<size_t>(y) * side + x) * 4 + 3] = static_cast<uint8_t>(a * a * 255);
    }
  }
  return px;
}

}  // namespace

GlResources::GlResources() {
  const uint8_t white[4] = {255, 255, 255, 255};
  _white = UploadRgba(1, 1, white, false);
  std::vector<uint8_t> spot = SpotPixels(32);
  _spot = UploadRgba(32, 32, spot.data(), true);
  glGenVertexArrays(1, &_spriteVao);
  glGenBuffers(1, &_spriteVbo);
  // The vertex array records these pointers together with the buffer's name, so UploadSprites can
  // give the buffer new storage later without setting them again.
  glBindVertexArray(_spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, _spriteVbo);
  constexpr GLsizei stride = sizeof(SpriteVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  glBindVertexArray(0);
}

GlResources::~GlResources() {
  for (auto& [key, e] : _meshes) Release(e.value);
  for (auto& [key, e] : _textures) glDeleteTextures(1, &e.value);
  for (auto& [key, id] : _atlases) glDeleteTextures(1, &id);
  glDeleteTextures(1, &_white);
  glDeleteTextures(1, &_spot);
  glDeleteBuffers(1, &_spriteVbo);
  glDeleteVertexArrays(1, &_spriteVao);
}

// Compares lifelines and not addresses. The cache entry shares ownership of its lifeline, so that
// one cannot be freed and its address taken by another while the entry exists.
bool GlResources::Same(const std::shared_ptr<engine::Lifeline>& a, const engine::Object& b) {
  return a.get() == b.Life().get();
}

void GlResources::Release(GpuMesh& m) {
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ebo);
  if (m.extra) glDeleteBuffers(1, &m.extra);
  glDeleteVertexArrays(1, &m.vao);
  // Zeroing the ids makes vao read as nothing uploaded, which is what Mesh tests.
  m = GpuMesh{};
}

// Returns the cached copy only if it exists, belongs to this very object and has its current
// revision. Otherwise the old buffers are released and everything is uploaded anew, so an edited
// mesh costs a full upload.
const GlResources::GpuMesh& GlResources::Mesh(const engine::Mesh& mesh) {
  auto& entry = _meshes[&mesh];
  if (entry.value.vao && Same(entry.life, mesh) && entry.value.revision == mesh.Revision()) {
    return entry.value;
  }
  if (entry.value.vao) Release(entry.value);
  entry.life = mesh.Life();
  GpuMesh& m = entry.value;
  glGenVertexArrays(1, &m.vao);
  // Must be bound before the uploads: the vertex array records the attribute pointers and the
  // index buffer bound while it is current.
  glBindVertexArray(m.vao);
  UploadBase(mesh, m);
  UploadExtras(mesh, m);
  // Unbinding keeps later index buffer binds from changing this mesh's vertex array.
  glBindVertexArray(0);
  m.revision = mesh.Revision();
  return m;
}

// Interleaved position, normal, uv (attributes 0..2); missing normals or uvs read as zero.
void GlResources::UploadBase(const engine::Mesh& mesh, GpuMesh& m) {
  const auto& p = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& uv = mesh.UVs();
  std::vector<float> data;
  data.reserve(p.size() * 8);
  for (size_t i = 0; i < p.size(); ++i) {
    // A vertex past the end of the normals points straight up, and one past the end of the uvs
    // gets (0, 0).
    engine::Vec3 normal = i < n.size() ? n[i] : engine::Vec3(0, 1, 0);
    engine::Vec2 t = i < uv.size() ? uv[i] : engine::Vec2(0);
    data.insert(data.end(), {p[i].x, p[i].y, p[i].z, normal.x, normal.y, normal.z, t.x, t.y});
  }
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ebo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  const auto& tris = mesh.Triangles();
  // The indices are signed ints here and are drawn as GL_UNSIGNED_INT, which has the same size, so
  // they must not be negative.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(tris.size() * sizeof(int)),
               tris.data(), GL_STATIC_DRAW);
  // Each vertex takes 8 floats, 32 bytes: the position at byte 0, the normal at 12 and the uv at
  // 24.
  constexpr GLsizei stride = 8 * sizeof(float);
  for (GLuint a = 0; a < 3; ++a) {
    const GLint sizes[3] = {3, 3, 2};
    const size_t offsets[3] = {0, 3, 6};
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsets[a] * sizeof(float)));
  }
  m.indexCount = static_cast<GLsizei>(tris.size());
}

// Joints (attribute 3, integers), weights (4) and colours (5), each only when the mesh has
// them; without colours the shader reads the renderer's constant white.
void GlResources::UploadExtras(const engine::Mesh& mesh, GpuMesh& m) {
  // One layout serves both skin and colours, so a mesh with only one of them still carries the
  // other's defaults, though that attribute stays disabled.
  struct Extra {
    uint16_t joints[4];
    float weights[4];
    float color[4];
  };
  bool skinned = mesh.HasBoneWeights(), coloured = mesh.HasColors();
  if (!skinned && !coloured) return;
  // The defaults change nothing: full weight on joint 0, and white.
  std::vector<Extra> data(mesh.VertexCount(), Extra{{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1, 1}});
  for (size_t i = 0; i < data.size(); ++i) {
    if (skinned) {
      for (int k = 0; k < 4; ++k) {
        // Clamped before narrowing, as 65536 would otherwise wrap round to joint 0. Joints and
        // weights are read for each vertex, so a skinned mesh must have as many of them as
        // vertices.
        data[i].joints[k] = static_cast<uint16_t>(std::clamp(mesh.Joints()[i][k], 0, 65535));
        data[i].weights[k] = mesh.Weights()[i][k];
      }
    }
    if (coloured) {
      const engine::Color& c = mesh.Colors()[i];
      data[i].color[0] = c.r, data[i].color[1] = c.g, data[i].color[2] = c.b,
      data[i].color[3] = c.a;
    }
  }
  glGenBuffers(1, &m.extra);
  glBindBuffer(GL_ARRAY_BUFFER, m.extra);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Extra)), data.data(),
               GL_STATIC_DRAW);
  constexpr GLsizei stride = sizeof(Extra);
  if (skinned) {
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_SHORT, stride,
                           reinterpret_cast<void*>(offsetof(Extra, joints)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Extra, weights)));
  }
  if (coloured) {
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Extra, color)));
  }
}

// The mipmaps flag also picks the wrapping: mipmapped images repeat, the others clamp to their
// edge. The new texture stays bound to the active unit, so callers must fetch a texture first and
// bind the one they want afterwards.
GLuint GlResources::UploadRgba(int width, int height, const uint8_t* rgba, bool mipmaps) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mipmaps ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mipmaps ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return id;
}

// Null gives the white texture, which is how a failed load ends up drawn in its plain colour.
GLuint GlResources::Texture(const engine::Texture* texture) {
  if (!texture) return _white;
  auto& entry = _textures[texture];
  if (entry.value && Same(entry.life, *texture)) return entry.value;
  // Reached when a new texture has taken the address of a dead one before Sweep removed its entry.
  if (entry.value) glDeleteTextures(1, &entry.value);
  entry.life = texture->Life();
  entry.value = UploadRgba(texture->Width(), texture->Height(), texture->Pixels().data(), true);
  return entry.value;
}

// Uploaded on the first request and kept until the destructor, as Sweep does not visit atlases.
// Clamping and the lack of mipmaps keep glyphs from picking up the opposite edge or a blurred
// smaller level.
GLuint GlResources::Atlas(const GlyphAtlas& atlas) {
  GLuint& id = _atlases[&atlas];
  if (!id) id = UploadRgba(atlas.Width(), atlas.Height(), atlas.Pixels().data(), false);
  return id;
}

// Leaves the sprite vertex array bound, so the caller can draw straight away. The new vertices
// replace those of the batch before.
void GlResources::UploadSprites(const std::vector<SpriteVertex>& vertices) {
  glBindVertexArray(_spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, _spriteVbo);
  size_t bytes = vertices.size() * sizeof(SpriteVertex);
  if (bytes > _spriteCapacity) {
    // At least doubles, so slowly growing batches seldom need new storage: from 1000 bytes, a need
    // of 1200 gives 2000 and a need of 5000 gives 5000.
    _spriteCapacity = std::max(bytes, _spriteCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_spriteCapacity), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
}

// Frees the copies of dead objects. It looks only at the lifeline and never follows the key, which
// may point at freed memory.
void GlResources::Sweep() {
  for (auto it = _meshes.begin(); it != _meshes.end();) {
    if (it->second.life && !it->second.life->alive) {
      Release(it->second.value);
      it = _meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (it->second.life && !it->second.life->alive) {
      glDeleteTextures(1, &it->second.value);
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace app
