/*
 * Lays joint matrices out in equal slots in CPU memory, sends them in one upload and picks a slot
 * by binding a range of the buffer. The order is Clear, Add for each palette, Upload, then Bind
 * with the numbers Add returned; a slot added after Upload reaches the GPU only with the next one.
 */
#include "app/render/JointPalette.h"

#include <algorithm>
#include <cstring>

namespace app {

namespace {

constexpr size_t kBlockBytes = JointPalette::kMaxJoints * sizeof(engine::Mat4);

}  // namespace

JointPalette::JointPalette() {
  GLint align = 256;
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
  size_t a = static_cast<size_t>(std::max(align, 16));
  // Rounds the block up to a multiple of the alignment, which Bind's offsets must have: 8192 bytes
  // at an alignment of 256 stay 8192.
  _stride = (kBlockBytes + a - 1) / a * a;
  glGenBuffers(1, &_buffer);
  // Uploads and binds the identity slot at once, so the binding has valid contents before any
  // frame is packed.
  Clear();
  Upload();
  Bind(0);
}

JointPalette::~JointPalette() {
  glDeleteBuffers(1, &_buffer);
}

void JointPalette::Attach(GLuint program) {
  GLuint block = glGetUniformBlockIndex(program, "JointPalette");
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, kBinding);
}

void JointPalette::Clear() {
  _packed.assign(SlotFloats(), 0.0f);
  std::vector<engine::Mat4> identity(kMaxJoints, engine::Mat4(1));
  std::memcpy(_packed.data(), identity.data(), kBlockBytes);
}

int JointPalette::Add(const std::vector<engine::Mat4>& joints) {
  size_t at = _packed.size();
  _packed.resize(at + SlotFloats(), 0.0f);
  // Joints past the limit are dropped; a shorter list leaves the rest of its slot zero.
  size_t count = std::min<size_t>(joints.size(), kMaxJoints);
  std::memcpy(_packed.data() + at, joints.data(), count * sizeof(engine::Mat4));
  return static_cast<int>(at / SlotFloats());
}

void JointPalette::Upload() {
  glBindBuffer(GL_UNIFORM_BUFFER, _buffer);
  size_t bytes = _packed.size() * sizeof(float);
  // Grows to at least double and never shrinks, so the store's size settles after a few frames.
  if (bytes > _capacity) _capacity = std::max(bytes, _capacity * 2);
  // A fresh store each frame: the driver need not wait for last frame's draws.
  glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _packed.data());
}

void JointPalette::Bind(int slot) const {
  glBindBufferRange(GL_UNIFORM_BUFFER, kBinding, _buffer,
                    static_cast<GLintptr>(static_cast<size_t>(slot) * _stride),
                    static_cast<GLsizeiptr>(kBlockBytes));
}

}  // namespace app
