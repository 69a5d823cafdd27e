#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A drawable UI element (image or text) with a colour. Raycast targets catch pointers:
// the topmost one under a pointer is what the pointer hits.
class Graphic : public Component {
  SKEETER_TYPE(Graphic, Component)

 public:
  Color color;
  bool raycastTarget = true;

  float Alpha() const { return color.a; }
  void SetAlpha(float alpha) { color.a = alpha; }

 protected:
  // A graphic coming or going changes what a pointer would hit.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
