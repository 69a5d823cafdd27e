#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace engine {
class Text;
}

namespace kit {

// A short message at the bottom of the screen for a while. One at a time: a new message
// replaces the shown one and restarts the timer. Counts real time, so it also runs out while
// the game is paused. Its canvas is built the first time a message is shown (and again if a
// scene switch took it away). Made on first use by World::GetSystem<kit::Toast>().
class Toast : public engine::WorldSystem {
 public:
  static constexpr int kSortingOrder = 30000;  // above every game canvas

  explicit Toast(engine::World& world) : WorldSystem(world) {}

  void Show(std::string_view message, float seconds);
  void Hide();

  bool IsShowing() const;
  const std::string& Message() const { return _message; }
  float RemainingSeconds() const { return _remaining; }
  // The shown text element; null before the first message.
  engine::Text* TextElement() const { return _text.Get(); }

  void Update() override;

 private:
  void Build();

  engine::Ref<engine::GameObject> _root;
  engine::Ref<engine::Text> _text;
  std::string _message;
  float _remaining = 0;
};

}  // namespace kit
