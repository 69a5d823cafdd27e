#pragma once

#include <string>
#include <vector>

#include "engine/core/CallList.h"
#include "engine/core/World.h"
#include "engine/data/TemplateRef.h"

namespace datatest {

enum class Mood { Calm = 0, Annoyed = 3, Furious = 7 };
SKEETER_ENUM(Mood, Calm, Annoyed, Furious)

struct Step {
  float move = 0;
  std::string label;
  SKEETER_RECORD(Step)
};

// A data asset with run-time state that is not data (hits).
class Counter : public engine::Asset {
  SKEETER_TYPE(Counter, engine::Asset)
 public:
  int start = 0;
  engine::Ref<Counter> next;
  engine::Ref<engine::Template> spawn;
  engine::Ref<engine::GameObject> owner;  // data assets cannot set this one
  std::vector<engine::Ref<Counter>> list;
  int hits = 0;
  int loadedCalls = 0;
  void OnLoaded() override { ++loadedCalls; }
};

// A component with a field of every kind and a method for every argument kind; it writes
// each call it gets into `calls`.
class Gadget : public engine::Component {
  SKEETER_TYPE(Gadget, engine::Component)
 public:
  bool flag = false;
  int count = 0;
  float ratio = 0;
  std::string label;
  Mood mood = Mood::Calm;
  engine::Vec2 size{0};
  engine::Vec3 offset{0};
  engine::Vec4 bounds{0};
  engine::Quat turn{1, 0, 0, 0};
  engine::Color tint;
  engine::LayerMask mask;
  engine::Ref<engine::GameObject> buddy;
  engine::Ref<engine::Transform> anchor;
  engine::Ref<Gadget> peer;
  engine::Ref<Counter> counter;
  engine::Ref<engine::Template> spawn;
  engine::TemplateRef<Gadget> gadgetTemplate;
  std::vector<int> numbers;
  std::vector<Step> steps;
  Step main;
  engine::CallList onUse;

  std::vector<std::string> calls;
  bool buddyAtAwake = false;
  int awakes = 0;
  int starts = 0;
  int validations = 0;

  void Ping() { calls.push_back("Ping"); }
  void SetFlag(bool v) { calls.push_back(std::string("SetFlag:") + (v ? "true" : "false")); }
  void SetCount(int v) { calls.push_back("SetCount:" + std::to_string(v)); }
  void SetRatio(float v) { calls.push_back("SetRatio:" + std::to_string(v)); }
  void SetLabel(const std::string& v) { calls.push_back("SetLabel:" + v); }
  void SetBuddy(engine::Object* v);
  void DestroySelf() { GetWorld().Destroy(&GetGameObject()); }
  void Spawn();

 protected:
  // Warns of a negative ratio, so tests can see where the loaders ask.
  void OnValidate(engine::FieldContext& ctx, const std::string& pointer) override {
    ++validations;
    if (ratio < 0) ctx.Warning(pointer + "/ratio", "a negative ratio");
  }
  void Awake() override {
    ++awakes;
    buddyAtAwake = static_cast<bool>(buddy);
  }
  void Start() override { ++starts; }
};

// A component that cannot be made from data (no default constructor).
class Fussy : public engine::Component {
  SKEETER_TYPE(Fussy, engine::Component)
 public:
  explicit Fussy(int) {}
};

// Registers itself as the one instance at Awake, unless a live one exists (the rule the
// game's scene managers follow).
class Manager : public engine::Component {
  SKEETER_TYPE(Manager, engine::Component)
 public:
  static engine::Ref<Manager> instance;
  bool registered = false;

 protected:
  void Awake() override {
    if (!instance) {
      instance = this;
      registered = true;
    }
  }
};

}  // namespace datatest
