#include "app/WindowedApp.h"

#include <SDL.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "app/GameSession.h"
#include "app/ModelViewer.h"
#include "app/automation/HeadlessRunner.h"
#include "app/automation/Script.h"
#include "app/automation/ScriptPlayer.h"
#include "app/input/GameControllers.h"
#include "app/input/InputMapper.h"
#include "app/platform/FocusPause.h"
#include "app/platform/SdlHapticsBackend.h"
#include "app/platform/SdlMixerBackend.h"
#include "app/platform/Window.h"
#include "app/render/GlRenderer.h"
#include "app/render/Screenshot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/input/ControlBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {

// SDL for the life of the windowed game; controllers and haptics are optional.
struct SdlRuntime {
  bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  SdlRuntime() {
    if (ok) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
  }
  ~SdlRuntime() { SDL_Quit(); }
};

// The sound device, or silence with one warning when there is none.
void OpenAudio(engine::World& world) {
  auto backend = std::make_unique<SdlMixerBackend>();
  std::string error;
  if (!backend->Open(error)) {
    world.GetLog().Warning("{}: the game runs without sound", error);
    return;
  }
  world.GetSystem<engine::AudioSystem>().SetBackend(std::move(backend));
}

class WindowedGame {
 public:
  WindowedGame(const AppOptions& o, Window& window)
      : _o(o),
        _window(window),
        _session(o),
        _world(_session.World()),
        _pads(_world.GetLog()),
        _mapper(LoadBindings(), _world.GetSystem<engine::InputSystem>(),
                _world.GetSystem<engine::UiSystem>(), _pads),
        _focus(_world, _mapper, o.pauseOnFocusLoss),
        _renderer(_world, SKEETER_SHADER_DIR) {
    _renderer.SetQuality(o.lowGraphics ? RenderQuality::Low : RenderQuality::High);
    OpenAudio(_world);
    _world.GetSystem<engine::HapticsSystem>().SetBackend(
        std::make_unique<SdlHapticsBackend>(_pads));
    if (o.view.empty()) {
      _session.LoadContent(o, /*gameWhenEmpty=*/true);
    } else {
      BuildModelViewer(_world, o.view, o.clip);
    }
  }

  // The frame loop, top to bottom.
  int Run() {
    if (!LoadScript()) return 2;
    while (!_window.CloseRequested() && !BoundReached()) {
      PumpEvents();                      // devices and window
      _focus.Apply(_window.HasFocus());  // hold the game while unfocused
      int w = _window.Width(), h = _window.Height();
      _world.GetSystem<engine::RenderSystem>().SetScreenSize(w, h);
      _mapper.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
      // A script stands in for the devices, so a scripted run plays as it does headless.
      if (!_player) _mapper.Update();  // axes from what is held
      if (_player && !_player->BeforeFrame() && ScriptEndsTheRun()) break;
      Step();                // the world's frame
      _renderer.Draw(w, h);  // 3D by camera, then the UI
      if (ScreenshotDue()) return SaveScreenshot(_o.screenshot, w, h);
      if (!_scriptShot.empty() && SaveScreenshot(std::exchange(_scriptShot, {}), w, h) != 0) {
        return 1;
      }
      _window.Present();  // swap, then the frame-rate cap
      if (!_shownFirstFrame) ReportFirstFrame();
    }
    return 0;
  }

 private:
  InputBindings LoadBindings() {
    std::filesystem::path file = _o.inputConfig;
    if (file.empty()) file = InputBindings::DefaultPath();
    InputBindings bindings =
        InputBindings::Load(file, _world.GetLog(), /*mustExist=*/!_o.inputConfig.empty());
    bindings.Publish(_world.GetSystem<engine::ControlBindings>());
    return bindings;
  }

  void PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      _pads.Handle(e);
      if (!_window.Handle(e) && !_player) _mapper.Handle(e);
    }
  }

  // A script plays in the window as in the headless runner; its `screenshot` lines save the
  // frame drawn next.
  bool LoadScript() {
    if (_o.script.empty()) return true;
    std::string error;
    if (!Script::Load(_o.script, ScriptNames::ForGame(SKEETER_ASSETS_DIR), _script, error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return false;
    }
    _player.emplace(_script, _world, _session.Recorder());
    _player->SetScreenshotTaker([this](const std::string& file) { _scriptShot = file; });
    return true;
  }

  // A finished script ends the run unless frames, seconds or a screenshot bound it.
  bool ScriptEndsTheRun() const { return _o.frames < 0 && _o.seconds < 0 && _o.screenshot.empty(); }

  void Step() {
    double frameTime = _o.frameTime > 0 ? _o.frameTime : (_player ? ScriptPlayer::kFrameTime : 0);
    if (frameTime > 0) {
      _world.RunFrame(frameTime);
    } else {
      _world.RunFrame();
    }
  }

  bool BoundReached() const {
    const engine::Time& t = _world.GetTime();
    return (_o.frames >= 0 && t.FrameCount() >= _o.frames) ||
           (_o.seconds >= 0 && t.RealTime() >= _o.seconds);
  }

  // Start-up time benchmarks wait for this line.
  void ReportFirstFrame() {
    _shownFirstFrame = true;
    _world.GetLog().Info("First frame shown, {} ms after SDL started", SDL_GetTicks());
  }

  bool ScreenshotDue() const {
    return !_o.screenshot.empty() && _world.GetTime().FrameCount() >= _o.afterFrames;
  }

  int SaveScreenshot(const std::string& file, int w, int h) {
    std::string error;
    if (!Screenshot::WritePng(Screenshot::Read(w, h), file, error)) {
      _world.GetLog().Error("{}", error);
      return 1;
    }
    _world.GetLog().Info("Screenshot saved: {} ({}x{})", file, w, h);
    return 0;
  }

  const AppOptions& _o;
  Window& _window;
  GameSession _session;
  engine::World& _world;
  GameControllers _pads;
  InputMapper _mapper;
  FocusPause _focus;
  GlRenderer _renderer;
  bool _shownFirstFrame = false;
  Script _script;
  std::optional<ScriptPlayer> _player;
  std::string _scriptShot;  // asked for by the script, saved after the next draw
};

}  // namespace

int RunWindowed(const AppOptions& o) {
  SdlRuntime sdl;
  std::string error = sdl.ok ? "" : SDL_GetError();
  std::unique_ptr<Window> window;
  if (sdl.ok) {
    WindowSettings ws;
    ws.width = o.width;
    ws.height = o.height;
    ws.fullscreen = o.fullscreen;
    ws.vsync = o.vsync && o.screenshot.empty();
    ws.maxFps = o.maxFps;
    window = Window::Open(ws, error);
  }
  if (!window) {
    if (!o.screenshot.empty()) {
      std::fprintf(stderr,
                   "error: no window for the screenshot (%s); try SDL_VIDEODRIVER=offscreen\n",
                   error.c_str());
      return 1;
    }
    std::fprintf(stderr, "[warning] No display (%s): running the headless loop instead\n",
                 error.c_str());
    return RunHeadless(o);
  }
  WindowedGame game(o, *window);
  return game.Run();
}

}  // namespace app
