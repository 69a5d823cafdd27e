#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The loading scene: loads the gameplay scene in the background with this progress bar.
class LoadingHandler : public engine::Component {
  SKEETER_TYPE(LoadingHandler, engine::Component)

 public:
  engine::Ref<engine::Image> FillImage;
  engine::Ref<engine::Text> PercentageText;

 protected:
  void Start() override;
};

}  // namespace game
