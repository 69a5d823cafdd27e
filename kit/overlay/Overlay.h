#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

namespace engine {
class Button;
class Image;
class Text;
class World;
}  // namespace engine

namespace kit::overlay {

// Small builders for the full-screen overlays the kit's services draw over the game (the
// consent form, house ads): a canvas above every game canvas, panels, labels and buttons.
constexpr int kUiLayer = 5;

// A persistent root with a canvas scaled from a 1280x720 reference.
engine::GameObject* MakeCanvas(engine::World& world, const char* name, int sortingOrder);
// A child rectangle: anchors in 0..1 of the parent, then a size and offset in pixels.
engine::GameObject* MakeRect(engine::GameObject& parent, const char* name, engine::Vec2 anchorMin,
                             engine::Vec2 anchorMax, engine::Vec2 size,
                             engine::Vec2 offset = {0, 0});
engine::Image* MakePanel(engine::GameObject& parent, const char* name, engine::Vec2 anchorMin,
                         engine::Vec2 anchorMax, engine::Vec2 size, engine::Color color,
                         engine::Vec2 offset = {0, 0});
engine::Text* MakeLabel(engine::GameObject& parent, const char* name, std::string_view text,
                        int fontSize, engine::TextAnchor alignment, engine::Vec2 size,
                        engine::Vec2 offset = {0, 0}, engine::Color color = {1, 1, 1, 1});
// A centred button of `size` at `offset` from its parent's centre, with a label.
engine::Button* MakeButton(engine::GameObject& parent, const char* name, std::string_view label,
                           engine::Vec2 size, engine::Vec2 offset, engine::Color color);

}  // namespace kit::overlay
