#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "support/LogCapture.h"

namespace engine::testing {

// A world with a level object holding the surface and its sources: a 10 x 10 m floor (top at
// y = 0), a unit box scaled to a 2 x 2.5 x 4 m obstacle in the middle, and a 4 x 4 m island
// of area 1 at x = 20 that cannot be walked to. Nothing is baked before the first frame.
struct NavScene {
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr Vec3 kBoxSize{2.0f, 2.5f, 4.0f};

  World world{WorldOptions{.echoLogToStderr = false}};
  testing_support::LogCapture log{world.GetLog()};
  NavigationSystem& nav = world.GetSystem<NavigationSystem>();
  GameObject* level = world.CreateObject("Level");
  NavMeshSurface* surface = level->AddComponent<NavMeshSurface>();
  NavMeshSource* floor = AddSource("Floor", NavSourceKind::Walkable, {0, -0.5f, 0}, {10, 1, 10});
  NavMeshSource* box = AddSource("Box", NavSourceKind::NotWalkable, {0, 1.25f, 0}, kBoxSize);
  NavMeshSource* island = AddSource("Island", NavSourceKind::Walkable, {20, -0.5f, 0}, {4, 1, 4});

  NavScene() { island->area = 1; }

  // A unit box on its own object, sized by the object's scale.
  NavMeshSource* AddSource(const std::string& name, NavSourceKind kind, Vec3 position, Vec3 scale) {
    GameObject* object = world.CreateObject(name, &level->GetTransform());
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetLocalScale(scale);
    auto* source = object->AddComponent<NavMeshSource>();
    source->kind = kind;
    return source;
  }

  NavMeshAgent* AddAgent(Vec3 position, const std::string& name = "Walker") {
    GameObject* object = world.CreateObject(name);
    object->GetTransform().SetPosition(position);
    auto* agent = object->AddComponent<NavMeshAgent>();
    agent->speed = 2.0f;
    return agent;
  }

  void Frame() { world.RunFrame(kDt); }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += kDt) Frame();
  }
  // Frames until `done` holds after one or the time runs out; whether it held.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds = 20.0f) {
    for (float t = 0.0f; t < maxSeconds; t += kDt) {
      Frame();
      if (done()) return true;
    }
    return false;
  }

  std::string Errors() const {
    std::string all;
    for (const auto& line : log.lines) {
      if (line.level == LogLevel::Error) all += line.text + "\n";
    }
    return all;
  }
  // Whether the floor at (x, z) is walkable: a mesh point right there.
  bool Walkable(float x, float z) const {
    return nav.SamplePosition({x, 0.0f, z}, 0.05f, NavigationSystem::AllAreas).has_value();
  }
};

inline bool Arrived(const NavMeshAgent& agent) {
  return !agent.HasPath() && !agent.PathPending() && agent.RemainingDistance() == 0.0f;
}

inline float FlatDistance(Vec3 a, Vec3 b) {
  return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z));
}

}  // namespace engine::testing
