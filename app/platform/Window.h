#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/platform/FrameFences.h"

namespace app {

struct WindowSettings {
  std::string title = "Skeeter";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  double maxFps = 0;  // 0: no cap beyond vsync
  bool hidden = false;
};

// The game's resizable window with its OpenGL 3.3 core context. F11 toggles fullscreen
// (desktop resolution); the focus flag follows the window manager's keyboard focus.
class Window {
 public:
  // Null with `error` set when there is no display or no OpenGL 3.3 context. SDL's video
  // subsystem must be initialised.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Window events (close, focus, F11); true when the event was the window's own.
  bool Handle(const SDL_Event& event);
  bool CloseRequested() const { return _closeRequested; }
  void RequestClose() { _closeRequested = true; }
  bool HasFocus() const { return _focused; }

  // The drawable size in pixels (differs from the window size on high-density screens).
  int Width() const;
  int Height() const;
  void SetFullscreen(bool fullscreen);
  bool IsFullscreen() const { return _fullscreen; }
  void SetMaxFps(double fps) { _maxFps = fps; }

  // Shows the frame, keeps the GPU at most two frames behind, then waits out the frame-rate
  // cap if one is set.
  void Present();

  SDL_Window* Handle() const { return _window; }

 private:
  Window() = default;
  void WaitForCap();

  SDL_Window* _window = nullptr;
  SDL_GLContext _context = nullptr;
  bool _closeRequested = false;
  bool _focused = true;
  bool _fullscreen = false;
  double _maxFps = 0;
  uint64_t _lastPresent = 0;
  FrameFences _fences;
};

}  // namespace app
