#include "app/platform/FrameFences.h"

#include <epoxy/gl.h>

namespace app {

namespace {
// Long enough for any real frame; a lost context must not hang the game.
constexpr GLuint64 kWaitNanoseconds = 2'000'000'000;
}  // namespace

FrameFences::~FrameFences() {
  Clear();
}

void FrameFences::Clear() {
  for (GLsync fence : _fences) glDeleteSync(fence);
  _fences.clear();
}

void FrameFences::FrameIssued() {
  if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) _fences.push_back(fence);
  while (int(_fences.size()) > _maxInFlight) WaitOldest();
}

void FrameFences::WaitOldest() {
  GLsync fence = _fences.front();
  _fences.pop_front();
  glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
  glDeleteSync(fence);
}

}  // namespace app
