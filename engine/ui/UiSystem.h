#pragma once

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

class Canvas;
class GameObject;
class PointerHandler;

// The UI of a world: its canvases in drawing order, hit-testing in screen space, pointer
// input that drives buttons and other pointer handlers, and the draw list for the renderer.
// The screen size is the render system's. Screen positions are pixels from the bottom-left.
//
// Drawing order: canvases by sorting order (ties in hierarchy order); within a canvas,
// parents before children and siblings in order. Only active objects with enabled graphics
// take part; a raycast target under a group that does not block raycasts is passed through.
class UiSystem : public WorldSystem {
 public:
  explicit UiSystem(World& world) : WorldSystem(world) {}
  // Late in each phase, so that the draw list sees the frame's final state.
  int Priority() const override { return 1000; }

  Vec2 ScreenSize() const;

  // The topmost raycast target under a screen point, or null.
  Graphic* RaycastTopmost(Vec2 screen);
  // The pointer handler a pointer at this point would reach, or null.
  PointerHandler* HandlerAt(Vec2 screen);
  // Whether something other than the element (and what is below it) would take a pointer at
  // its centre: a panel over an on-screen control. False for an object with no rect. Controls
  // held by keys ask on every read, so the UI is laid out for it once a frame, and again when
  // a graphic or canvas comes or goes or the cover stops catching pointers; other changes
  // within the frame (a panel sliding in) show from the next one.
  bool Covered(const GameObject& element);
  // A graphic or canvas came or went (called by them).
  void Changed() { ++_revision; }

  // Pointer input from the app (or tests). A touch ends with PointerUp; a mouse that stays
  // over the window passes `pointerRemains` so hovering carries on.
  void PointerDown(int pointerId, Vec2 screen);
  void PointerMove(int pointerId, Vec2 screen);
  void PointerUp(int pointerId, Vec2 screen, bool pointerRemains = false);
  void PointerCancel(int pointerId);

  // The elements in drawing order as of the last Render phase (or BuildDrawList call).
  const std::vector<UiDrawItem>& DrawList() const { return _drawList; }
  void BuildDrawList() { Collect(_drawList); }

  void Render() override { BuildDrawList(); }

  // Called by canvases as they are enabled and disabled.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

 private:
  struct Groups {
    float alpha = 1;
    bool blocksRaycasts = true;
  };
  struct Pointer {
    PointerEvent event;
    Ref<PointerHandler> pressed;
    Ref<PointerHandler> hovered;
  };

  void Collect(std::vector<UiDrawItem>& out) const;
  static Graphic* TopmostIn(const std::vector<UiDrawItem>& items, Vec2 screen);
  std::vector<Canvas*> RootCanvasesInOrder() const;
  void Visit(const GameObject& object, const UiFrame& parentFrame, Groups groups, int order,
             bool isCanvas, std::vector<UiDrawItem>& out) const;
  void Emit(Graphic& graphic, const UiFrame& frame, Vec2 pivot, const Groups& groups, int order,
            std::vector<UiDrawItem>& out) const;
  void MovePointer(Pointer& p, Vec2 screen);

  std::vector<Ref<Canvas>> _canvases;
  std::vector<UiDrawItem> _drawList;
  std::vector<UiDrawItem> _hitScratch;
  // Covered()'s layout: the frame and revision it was taken at.
  std::vector<UiDrawItem> _coverScratch;
  int64_t _coverFrame = -1;
  uint64_t _coverRevision = 0;
  uint64_t _revision = 0;
  std::map<int, Pointer> _pointers;
};

}  // namespace engine
