#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/LogCapture.h"

namespace engine::testing {

// Writes every contact message its object gets into a shared journal, as
// "<own name>: Enter <other object's name>" ("Exit (gone)" for an absent other side), and
// runs an optional reaction inside the handler.
class ContactJournal : public Component {
 public:
  explicit ContactJournal(std::vector<std::string>* journal) : _journal(journal) {}

  void OnTriggerEnter(Collider& other) override { Note("Enter", &other); }
  void OnTriggerStay(Collider& other) override { Note("Stay", &other); }
  void OnTriggerExit(const Ref<Collider>& other) override { Note("Exit", other.Get()); }
  void OnCollisionEnter(const Collision& collision) override {
    collisions.push_back(collision);
    Note("Collision", collision.collider.Get());
  }

  std::function<void(const std::string& what)> onMessage;
  std::vector<Collision> collisions;

 private:
  void Note(const char* what, Collider* other) {
    std::string line = Name() + ": " + what + " " + (other ? other->Name() : "(gone)");
    _journal->push_back(line);
    if (onMessage) onMessage(what);
  }
  std::vector<std::string>* _journal;
};

// A tiny world with the physics system, its log lines kept for the test.
class PhysicsWorldTest : public ::testing::Test {
 protected:
  GameObject* Object(const std::string& name, Vec3 position, Transform* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent);
    o->GetTransform().SetPosition(position);
    return o;
  }

  BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size, Transform* parent = nullptr) {
    auto* box = Object(name, position, parent)->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }

  SphereCollider* Sphere(const std::string& name, Vec3 position, float radius,
                         Transform* parent = nullptr) {
    auto* sphere = Object(name, position, parent)->AddComponent<SphereCollider>();
    sphere->radius = radius;
    return sphere;
  }

  // A 20 x 1 x 20 floor whose top is at y = 0.
  BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }

  ContactJournal* Listen(GameObject& object) {
    return object.AddComponent<ContactJournal>(&journal);
  }

  // One frame of one fixed step each.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) world.RunFrame(0.02);
  }

  // The journal since the last call.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  World world{WorldOptions{.echoLogToStderr = false}};
  testing_support::LogCapture log{world.GetLog()};
  PhysicsSystem& physics = world.GetSystem<PhysicsSystem>();
  std::vector<std::string> journal;
};

}  // namespace engine::testing
