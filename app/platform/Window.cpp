/*
 * Creates the game's window and OpenGL context, turns SDL events into close, focus and fullscreen
 * state, and paces the frames. Open returns a complete window or lets the destructor release
 * whatever had been made. Present swaps, hands the frame to the fences and then sleeps for the
 * cap, so time spent waiting for the GPU counts towards the frame's interval.
 */
#include "app/platform/Window.h"

#include <epoxy/gl.h>

namespace app {

std::unique_ptr<Window> Window::Open(const WindowSettings& s, std::string& error) {
  // SDL uses these attributes when it creates the window and the context, so they are set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
  std::unique_ptr<Window> w(new Window());
  w->_window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                s.width, s.height, flags);
  if (!w->_window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->_context = SDL_GL_CreateContext(w->_window);
  if (!w->_context) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  // This needs the context that SDL_GL_CreateContext has just made current. The number is ten
  // times the major version plus the minor, so 3.3 reads as 33.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL " + std::to_string(epoxy_gl_version()) + " is older than 3.3";
    return nullptr;
  }
  // Vsync is a wish: a driver that refuses it just runs uncapped (or at --max-fps).
  SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
  w->_maxFps = s.maxFps;
  if (s.fullscreen) w->SetFullscreen(true);
  return w;
}

Window::~Window() {
  // The fences belong to the context.
  _fences.Clear();
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
}

bool Window::Handle(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    _closeRequested = true;
    return true;
  }
  // Key repeats are ignored, or holding F11 would flip the mode over and over.
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
    SetFullscreen(!_fullscreen);
    return true;
  }
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
    _closeRequested = true;
    return true;
  }
  if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(_window)) {
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) _focused = true;
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _focused = false;
    if (e.window.event == SDL_WINDOWEVENT_CLOSE) _closeRequested = true;
    return true;
  }
  return false;
}

int Window::Width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return w;
}

int Window::Height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return h;
}

void Window::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    _fullscreen = fullscreen;
  }
}

void Window::Present() {
  SDL_GL_SwapWindow(_window);
  _fences.FrameIssued();
  WaitForCap();
}

void Window::WaitForCap() {
  uint64_t now = SDL_GetPerformanceCounter();
  if (_maxFps > 0 && _lastPresent != 0) {
    auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    double due = static_cast<double>(_lastPresent) + frequency / _maxFps;
    // At 50 fps a frame is due 20 ms after the last; with 14 ms gone, this sleeps 6. An overdue
    // frame gives a negative wait and skips the sleep.
    double waitMs = (due - static_cast<double>(now)) * 1000.0 / frequency;
    if (waitMs > 1) SDL_Delay(static_cast<Uint32>(waitMs));
    // Reading the clock again starts the next interval after the sleep.
    now = SDL_GetPerformanceCounter();
  }
  _lastPresent = now;
}

}  // namespace app
