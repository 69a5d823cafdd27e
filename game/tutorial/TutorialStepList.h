#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Field.h"
#include "game/tutorial/TutorialStep.h"

namespace engine {
class Log;
class World;
}  // namespace engine

namespace game {

// A step list written as a data file (data/tutorial/LevelNN.json). Its steps' actions name
// scene objects ("target": "Tutorial"), which a data file cannot resolve when it loads, so the
// steps are kept as written and built against the live scene when a tutorial manager uses them.
class TutorialStepList : public engine::Asset {
  SKEETER_TYPE(TutorialStepList, engine::Asset)

 public:
  // The steps as written: a list of TutorialStep records.
  struct Written {
    engine::Json steps = engine::Json::array();
  };
  Written Steps;

  // The steps with their actions bound to the objects of `world`; what does not resolve is
  // logged as an error naming this file and the place in it, and left out.
  std::vector<TutorialStep> Build(engine::World& world) const;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::TutorialStepList::Written> {
  static bool Read(game::TutorialStepList::Written& out, const Json& j, FieldContext& ctx,
                   const std::string& p);
  static Json Write(const game::TutorialStepList::Written& v, FieldContext&) { return v.steps; }
};
}  // namespace engine
