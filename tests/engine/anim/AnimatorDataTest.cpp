/*
 * Loads clips and controllers from JSON through their registered fields and checks the result by
 * playing it. A table stands in for the asset loader: it resolves references by path and collects
 * errors with the JSON pointer they belong to. An asset that others refer to must be loaded and
 * entered in the table first. The good data is then run on a rig, while the bad data must report
 * its faults by place.
 */
#include <gtest/gtest.h>

#include <map>

#include "AnimRig.h"

using engine::Json;

namespace anim_test {
namespace {

// Resolves asset references from a table, as the data loader resolves asset paths.
class AssetTable : public engine::FieldContext {
 public:
  std::map<std::string, engine::Object*> assets;
  // Entries have the form "pointer: message", which the lookup in the last test relies on.
  std::vector<std::string> errors;
  void Error(const std::string& pointer, const std::string& message) override {
    errors.push_back(pointer + ": " + message);
  }
  engine::Ref<engine::Object> ResolveReference(const Json& v, const engine::TypeInfo&,
                                               const std::string& p) override {
    // A value that is not a string is treated like an unknown path, since get would throw on it.
    auto it = v.is_string() ? assets.find(v.get<std::string>()) : assets.end();
    if (it == assets.end()) {
      Error(p, "no such asset");
      // Returning an empty reference after recording the error lets the rest of the asset still be
      // read, so one load can report several faults.
      return {};
    }
    return engine::Ref<engine::Object>(it->second);
  }
};

// Reads an asset's registered fields from JSON, then lets it settle, as a loader does.
void Load(engine::Asset& asset, const char* path, const Json& j, AssetTable& ctx) {
  asset.SetAssetPath(path);
  for (auto& [key, value] : j.items()) {
    const engine::FieldInfo* field = asset.GetType().FindField(key);
    if (!field) {
      // Keys that FindField does not return are looked for by name among the fields from
      // AllFields.
      for (const engine::FieldInfo* f : asset.GetType().AllFields()) {
        if (f->name == key) field = f;
      }
    }
    if (!field) {
      ctx.Error("/" + key, "no field");
      continue;
    }
    field->read(static_cast<engine::Object*>(&asset), value, ctx, "/" + key);
  }
  // Runs after the fields are read, because settling works on the complete data, such as putting
  // curve keys in time order.
  asset.OnLoaded();
}

TEST(AnimatorData, ControllerAndClipLoadFromJson) {
  AssetTable ctx;
  // Declared before the controller and the rig, so it is destroyed after them; the table holds
  // only a plain pointer to it.
  engine::AnimationClip attack;
  Load(attack, "clips/attack", Json::parse(R"({
    "length": 1, "loop": false,
    "curves": [{"path": "Arm", "property": "Position",
                "keys": [{"time": 1, "value": [2, 0, 0]}, {"time": 0, "value": [0, 0, 0]}]}],
    "events": [{"time": 0.5, "function": "OnHit", "argument": 12}]
  })"),
       ctx);
  // The controller's Attack state names this path, so the entry has to exist before the controller
  // is loaded.
  ctx.assets["clips/attack"] = &attack;

  auto controller = std::make_shared<engine::AnimatorController>();
  Load(*controller, "controllers/human", Json::parse(R"({
    "parameters": [
      {"name": "xSpeed", "kind": "Float"},
      {"name": "Attack", "kind": "Trigger"},
      {"name": "Looking", "kind": "Bool", "default": true},
      {"name": "TaskNo", "kind": "Int", "default": -1}
    ],
    "layers": [
      {"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Walk", "speed": 2},
        {"name": "Idle", "transitions": [
          {"to": "Walk", "duration": 0, "conditions": [
            {"parameter": "xSpeed", "mode": "Greater", "threshold": 0.1}]}]}]},
      {"name": "UpperBody", "weight": 0, "states": [
        {"name": "Empty"},
        {"name": "Attack", "clip": "clips/attack", "loop": false}],
       "anyStateTransitions": [
         {"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "Trigger"}]}]}
    ]
  })"),
       ctx);
  // The streamed message is evaluated only on failure, when there is a first error to show.
  EXPECT_TRUE(ctx.errors.empty()) << ctx.errors.front();
  EXPECT_TRUE(controller->Problems().empty());

  Rig rig;
  rig.Use(controller);
  // Walk is listed first, so this shows that defaultState decides and not the order of the states.
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Idle");
  EXPECT_TRUE(rig.animator->GetBool("Looking"));
  EXPECT_EQ(rig.animator->GetInteger("TaskNo"), -1);
  EXPECT_EQ(rig.animator->GetLayerIndex("UpperBody"), 1);
  EXPECT_FLOAT_EQ(rig.animator->GetLayerWeight(1), 0.0f);

  rig.animator->SetFloat("xSpeed", 0.5f);
  rig.animator->SetTrigger("Attack");
  rig.Frames(1);
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Walk");
  EXPECT_EQ(rig.animator->CurrentStateName(1), "Attack");
  // The layer was loaded with weight 0 and would not show in the arm's pose without this.
  rig.animator->SetLayerWeight(1, 1);
  rig.Frames(2);  // 0.375 s into the attack; keys were sorted on load
  // The frame that entered the state counts too: 3 x 0.125 = 0.375 s, and the curve from 0 to 2
  // gives 0.75.
  EXPECT_NEAR(rig.ArmPosition().x, 0.75f, 1e-5);
  rig.Frames(2);
  EXPECT_EQ(rig.journal->calls, std::vector<std::string>{"OnHit:12"});
  // 5 x 0.125 s at speed 2 makes 1.25; the normalized time runs on past 1 instead of wrapping.
  EXPECT_FLOAT_EQ(rig.animator->NormalizedTime(0), 1.25f);  // Walk at speed 2 for 5 frames
}

TEST(AnimatorData, BadValuesNameTheirPlace) {
  AssetTable ctx;
  engine::AnimatorController controller;
  Load(controller, "controllers/bad", Json::parse(R"({
    "parameters": [{"name": "x", "kind": "Number"}],
    "layers": [{"name": "Base", "states": [{"name": "A", "clip": "clips/none",
      "transitions": [{"to": "A", "conditions": [{"parameter": "x", "mode": "Bigger"}]}]}]}]
  })"),
       ctx);
  // The bad kind, the missing clip and the bad mode come out of one load, so reading goes on after
  // a fault.
  ASSERT_EQ(ctx.errors.size(), 3u);
  auto reported = [&](const std::string& pointer) {
    for (auto& e : ctx.errors) {
      // Matching the colon as well keeps a longer pointer from passing for this one.
      if (e.rfind(pointer + ":", 0) == 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(reported("/parameters/0/kind"));
  EXPECT_TRUE(reported("/layers/0/states/0/clip"));
  EXPECT_TRUE(reported("/layers/0/states/0/transitions/0/conditions/0/mode"));
}

}  // namespace
}  // namespace anim_test
