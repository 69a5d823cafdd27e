#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Math.h"

namespace app {

// The uniform buffer the mesh shader reads joint matrices from (block "JointPalette",
// binding 0). A frame's palettes are packed into one upload, each in its own slot, so no
// draw waits for the buffer to be rewritten under an earlier one; slot 0 holds identities
// for meshes that are not skinned.
class JointPalette {
 public:
  static constexpr int kMaxJoints = 128;  // the size of the shader's array
  static constexpr GLuint kBinding = 0;

  JointPalette();
  ~JointPalette();
  JointPalette(const JointPalette&) = delete;
  JointPalette& operator=(const JointPalette&) = delete;

  // Ties the program's block to the palette's binding (a program without one is left alone).
  static void Attach(GLuint program);

  // Starts a frame's packing.
  void Clear();
  // Packs the first kMaxJoints matrices; returns their slot.
  int Add(const std::vector<engine::Mat4>& joints);
  // Sends the packed slots to the GPU.
  void Upload();
  // Points the shader's block at a slot.
  void Bind(int slot) const;

 private:
  size_t SlotFloats() const { return _stride / sizeof(float); }

  GLuint _buffer = 0;
  size_t _stride = 0;  // bytes per slot, as the driver wants buffer offsets aligned
  std::vector<float> _packed;
  size_t _capacity = 0;
};

}  // namespace app
