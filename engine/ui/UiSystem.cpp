/*
 * Flattens the active root canvases into a back-to-front list of draw items and answers pointer
 * questions from such a list. Collect sorts the canvases and walks each hierarchy, handing the
 * frame, group alpha and raycast blocking down to the children; the draw list, the hit tests and
 * the covered check each fill a list of their own this way. Pointer input builds on the hit tests:
 * the topmost graphic leads to the nearest handler among its ancestors, and per-pointer state
 * decides which enter, exit, press and drag calls go out.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Sibling indices from the root down, so that comparing two lists compares hierarchy order.
std::vector<int> HierarchyPath(const GameObject& object) {
  // Collected leaf first and then reversed. A parent's path is a prefix of its descendants' paths,
  // so it compares as smaller: {1} comes before {1, 2}.
  std::vector<int> path;
  const Transform* t = &object.GetTransform();
  for (; t->Parent(); t = t->Parent()) path.push_back(t->SiblingIndex());
  path.push_back(object.GetWorld().RootIndex(t->GetGameObject()));
  std::reverse(path.begin(), path.end());
  return path;
}

// The nearest enabled handler wins, starting with the object itself, so a graphic inside a button
// passes its hits up to the button.
PointerHandler* HandlerOf(const GameObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    for (const auto& c : t->GetGameObject().Components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h && h->IsActiveAndEnabled()) return h;
    }
  }
  return nullptr;
}

// The part of a rectangle a sprite of this aspect fills, placed by the pivot.
Rect FitAspect(const Rect& r, Vec2 spriteSize, Vec2 pivot) {
  // Empty sizes would divide by zero below, so the rectangle is returned as it is.
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.size.x <= 0 || r.size.y <= 0) return r;
  float spriteAspect = spriteSize.x / spriteSize.y;
  Rect out = r;
  if (r.size.x / r.size.y > spriteAspect) {
    // A square sprite in a 200 x 100 rectangle gets width 100; with pivot.x at 0.5 the spare 100
    // is split and min.x moves by 50.
    out.size.x = r.size.y * spriteAspect;
    out.min.x += (r.size.x - out.size.x) * pivot.x;
  } else {
    out.size.y = r.size.x / spriteAspect;
    out.min.y += (r.size.y - out.size.y) * pivot.y;
  }
  return out;
}

}  // namespace

Vec2 UiSystem::ScreenSize() const {
  return GetWorld().GetSystem<RenderSystem>().GetScreen().Size();
}

// ---- Canvases and the element walk

void UiSystem::AddCanvas(Canvas& canvas) {
  // Removing first keeps a canvas that is added twice from being listed twice, and bumps the
  // revision as well.
  RemoveCanvas(canvas);
  _canvases.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase_if(_canvases, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
  Changed();
}

std::vector<Canvas*> UiSystem::RootCanvasesInOrder() const {
  struct Entry {
    Canvas* canvas;
    std::vector<int> path;
  };
  std::vector<Entry> entries;
  for (const Ref<Canvas>& c : _canvases) {
    if (c && c->IsActiveAndEnabled() && c->IsRootCanvas()) {
      entries.push_back({c.Get(), HierarchyPath(c->GetGameObject())});
    }
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) {
      return a.canvas->sortingOrder < b.canvas->sortingOrder;
    }
    return a.path < b.path;
  });
  std::vector<Canvas*> out;
  for (const Entry& e : entries) out.push_back(e.canvas);
  return out;
}

void UiSystem::Collect(std::vector<UiDrawItem>& out) const {
  out.clear();
  Vec2 screen = ScreenSize();
  for (Canvas* canvas : RootCanvasesInOrder()) {
    // The root canvas comes with its frame ready made; the true flag keeps Visit from passing it
    // through ChildFrame.
    Visit(canvas->GetGameObject(), UiLayout::CanvasFrame(*canvas, screen), Groups{},
          canvas->sortingOrder, true, out);
  }
}

void UiSystem::Visit(const GameObject& object, const UiFrame& parentFrame, Groups groups, int order,
                     bool isCanvas, std::vector<UiDrawItem>& out) const {
  const RectTransform* rect = nullptr;
  const CanvasGroup* group = nullptr;
  constexpr int kMaxGraphics = 4;
  Graphic* graphics[kMaxGraphics];
  int graphicCount = 0;
  const Component* transform = &object.GetTransform();
  for (const auto& owned : object.Components()) {
    Component* c = owned.get();
    if (c == transform) continue;
    if (auto* g = dynamic_cast<Graphic*>(c)) {
      // Enabled graphics past the fourth on one object are passed over.
      if (graphicCount < kMaxGraphics && g->IsActiveAndEnabled()) graphics[graphicCount++] = g;
    } else if (auto* r = dynamic_cast<const RectTransform*>(c)) {
      if (!rect) rect = r;
    } else if (auto* cg = dynamic_cast<const CanvasGroup*>(c)) {
      if (!group && cg->IsActiveAndEnabled()) group = cg;
    }
  }
  UiFrame frame =
      isCanvas ? parentFrame : UiLayout::ChildFrame(parentFrame, rect, object.GetTransform());
  if (group) {
    // groups is a copy, so changes reach this object and its descendants but not its siblings.
    // Alpha multiplies: 0.5 inside 0.5 gives 0.25.
    if (group->ignoreParentGroups) groups = Groups{};
    groups.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    groups.blocksRaycasts = groups.blocksRaycasts && group->blocksRaycasts;
  }
  Vec2 pivot = rect ? rect->pivot : Vec2(0.5f);
  // Emitting before the children are visited puts the object beneath them.
  for (int i = 0; i < graphicCount; ++i) Emit(*graphics[i], frame, pivot, groups, order, out);
  for (const Transform* child : object.GetTransform().Children()) {
    const GameObject& o = child->GetGameObject();
    if (o.ActiveInHierarchy()) Visit(o, frame, groups, order, false, out);
  }
}

void UiSystem::Emit(Graphic& graphic, const UiFrame& frame, Vec2 pivot, const Groups& groups,
                    int order, std::vector<UiDrawItem>& out) const {
  UiDrawItem& item = out.emplace_back();
  item.graphic = &graphic;
  item.frame = frame;
  item.drawRect = frame.rect;
  item.color = graphic.color;
  item.color.a *= groups.alpha;
  item.sortingOrder = order;
  item.raycastable = graphic.raycastTarget && groups.blocksRaycasts;
  if (auto* image = dynamic_cast<const Image*>(&graphic)) {
    item.kind = UiDrawKind::Image;
    item.sprite = image->sprite;
    item.imageType = image->type;
    item.fillMethod = image->fillMethod;
    item.fillOrigin = image->fillOrigin;
    item.fillClockwise = image->fillClockwise;
    item.fillAmount = image->FillAmount();
    if (image->preserveAspect && image->sprite) {
      item.drawRect = FitAspect(frame.rect, image->sprite->Size(), pivot);
    }
  } else if (dynamic_cast<const Text*>(&graphic)) {
    item.kind = UiDrawKind::Text;
  }
  item.corners = UiLayout::Corners(frame, item.drawRect);
  item.bounds = UiLayout::Bounds(item.corners);
}

// ---- Hit-testing

Graphic* UiSystem::TopmostIn(const std::vector<UiDrawItem>& items, Vec2 screen) {
  // The list is in drawing order, so the first match from the back is the one on top. Contains
  // tests the whole frame rectangle, so the margins beside an aspect-kept sprite still catch the
  // pointer.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->raycastable && UiLayout::Contains(it->frame, screen)) return it->graphic.Get();
  }
  return nullptr;
}

Graphic* UiSystem::RaycastTopmost(Vec2 screen) {
  Collect(_hitScratch);
  return TopmostIn(_hitScratch, screen);
}

PointerHandler* UiSystem::HandlerAt(Vec2 screen) {
  Graphic* hit = RaycastTopmost(screen);
  return hit ? HandlerOf(hit->GetGameObject()) : nullptr;
}

bool UiSystem::Covered(const GameObject& element) {
  auto* rect = element.GetComponent<RectTransform>();
  if (!rect) return false;
  Vec2 centre = rect->ScreenRect().Center();
  int64_t frame = GetWorld().GetTime().FrameCount();
  // The stored layout serves as long as both the frame number and the revision match; Changed()
  // moves the latter on.
  bool fresh = frame != _coverFrame || _revision != _coverRevision;
  if (fresh) {
    Collect(_coverScratch);
    _coverFrame = frame;
    _coverRevision = _revision;
  }
  Graphic* top = TopmostIn(_coverScratch, centre);
  // A cover that stopped catching pointers since the layout was taken is looked at afresh.
  if (!fresh && top && !top->raycastTarget) {
    Collect(_coverScratch);
    top = TopmostIn(_coverScratch, centre);
  }
  if (!top) return false;
  for (Transform* t = &top->GetTransform(); t; t = t->Parent()) {
    if (t == &element.GetTransform()) return false;
  }
  return true;
}

// ---- Pointers

void UiSystem::MovePointer(Pointer& p, Vec2 screen) {
  p.event.delta = screen - p.event.position;
  p.event.position = screen;
  PointerHandler* over = HandlerAt(screen);
  if (over == p.hovered.Get()) return;
  // Exit goes out before enter, and hovered is updated between the two.
  if (PointerHandler* old = p.hovered.Get()) old->OnPointerExit(p.event);
  p.hovered = over;
  if (over) over->OnPointerEnter(p.event);
}

void UiSystem::PointerDown(int pointerId, Vec2 screen) {
  Pointer& p = _pointers[pointerId];
  // A press left open under the same id is cancelled before the new one starts.
  if (PointerHandler* stale = p.pressed.Get()) stale->OnPointerCancel(pointerId);
  p.pressed = nullptr;
  p.event.pointerId = pointerId;
  // Setting the position first makes the delta in MovePointer zero, so a press does not report a
  // jump from the pointer's last place.
  p.event.position = screen;
  p.event.pressPosition = screen;
  MovePointer(p, screen);
  if (PointerHandler* h = p.hovered.Get()) {
    p.pressed = h;
    h->OnPointerDown(p.event);
  }
}

void UiSystem::PointerMove(int pointerId, Vec2 screen) {
  auto [it, added] = _pointers.try_emplace(pointerId);
  Pointer& p = it->second;
  // A pointer seen for the first time has no previous position, so its first delta is made zero
  // too.
  if (added) {
    p.event.pointerId = pointerId;
    p.event.position = screen;
  }
  MovePointer(p, screen);
  // Drags go to the handler that took the press, even when the pointer has left it.
  if (PointerHandler* h = p.pressed.Get()) h->OnPointerDrag(p.event);
}

void UiSystem::PointerUp(int pointerId, Vec2 screen, bool pointerRemains) {
  auto it = _pointers.find(pointerId);
  if (it == _pointers.end()) return;
  Pointer& p = it->second;
  MovePointer(p, screen);
  if (PointerHandler* h = p.pressed.Get()) {
    // Cleared before the call, so the pointer no longer counts as pressing while the handler runs.
    // The flag passed on tells whether the release happened over the same handler.
    p.pressed = nullptr;
    h->OnPointerUp(p.event, p.hovered.Get() == h);
  }
  if (pointerRemains) return;
  if (PointerHandler* h = p.hovered.Get()) h->OnPointerExit(p.event);
  _pointers.erase(pointerId);
}

void UiSystem::PointerCancel(int pointerId) {
  auto it = _pointers.find(pointerId);
  if (it == _pointers.end()) return;
  // Moved out and erased before the handlers are called, so a handler that re-enters with this id
  // finds no entry, and the event it was given stays valid.
  Pointer p = std::move(it->second);
  _pointers.erase(it);
  if (PointerHandler* h = p.pressed.Get()) h->OnPointerCancel(pointerId);
  if (PointerHandler* h = p.hovered.Get()) h->OnPointerExit(p.event);
}

}  // namespace engine
