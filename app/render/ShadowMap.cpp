/*
 * Owns a depth texture with its framebuffer, rebuilds both when the size changes and starts the
 * depth pass. Ensure has to succeed before BeginPass, because without a map the framebuffer name
 * is 0, which means the default framebuffer.
 */
#include "app/render/ShadowMap.h"

#include <fmt/format.h>

namespace app {

ShadowMap::~ShadowMap() {
  Release();
}

// Zeroing the names lets this run repeatedly, as it does after a failed Ensure and again in the
// destructor.
void ShadowMap::Release() {
  if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
  if (_texture) glDeleteTextures(1, &_texture);
  _framebuffer = _texture = 0;
  _size = 0;
}

bool ShadowMap::Ensure(int size, std::string& error) {
  if (_texture && size == _size) return true;
  Release();
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  // Lookups off the map read depth 1, and any reference depth up to 1 passes the LEQUAL
  // comparison.
  const float farthest[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  GLint previous = 0;
  // The draw framebuffer bound on entry is put back before the status is judged, so success and
  // failure both restore it.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
  // There is no colour attachment, so colour drawing and reading are turned off.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = fmt::format("a shadow map of {0}x{0} texels cannot be rendered into (status {1:#x})",
                        size, status);
    // Leaves no texture behind, so the next call tries again instead of returning early.
    Release();
    return false;
  }
  _size = size;
  return true;
}

void ShadowMap::BeginPass() const {
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glViewport(0, 0, _size, _size);
  // glClear obeys the scissor box and the depth mask; leftovers of either could keep old depths in
  // the map.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace app
