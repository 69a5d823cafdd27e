#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/platform/Window.h"

// A hidden window with a GL 3.3 context on SDL's offscreen driver (llvmpipe, no X server).
// Tests skip when the machine cannot give one. One is shared by the whole test binary and
// kept to the end of the process: tearing a context down unloads parts of Mesa whose own
// small leaks then cannot be told apart from ours (see MesaLeaks.cpp).
class OffscreenGl {
 public:
  static OffscreenGl& Shared(int width, int height) {
    static auto* gl = new OffscreenGl(width, height);
    return *gl;
  }

 private:
  OffscreenGl(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return;
    }
    app::WindowSettings s;
    s.width = width;
    s.height = height;
    s.hidden = true;
    s.vsync = false;
    window = app::Window::Open(s, error);
  }

 public:
  std::unique_ptr<app::Window> window;
  std::string error;
};

#define SKIP_WITHOUT_GL(gl) \
  if (!(gl).window) GTEST_SKIP() << "no OpenGL context: " << (gl).error
