#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/TestWorld.h"

using engine::World;
using testing_support::QuietWorld;
using Journal = std::vector<std::string>;

namespace {

// Writes "Callback:name" for the callbacks whose order matters here.
struct Noter : engine::Component {
  SKEETER_TYPE(Noter, engine::Component)
 public:
  Journal* journal = nullptr;
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }

 private:
  void Note(const char* what) { journal->push_back(std::string(what) + ":" + Name()); }
};
SKEETER_REGISTER(Noter) {}

// Must be awake before the others (an event hub).
struct Hub : Noter {
  SKEETER_TYPE(Hub, Noter)
};
SKEETER_REGISTER(Hub) {
  t.ExecutionOrder(-100);
}

// A subclass that does not register inherits its base's order.
struct LateHub : Hub {};

Journal Only(const Journal& j, const std::string& callback) {
  Journal out;
  for (const auto& e : j) {
    if (e.rfind(callback + ":", 0) == 0) out.push_back(e.substr(callback.size() + 1));
  }
  return out;
}

}  // namespace

TEST(ExecutionOrder, HubsWakeStartAndUpdateBeforeTheObjectsBeforeThemInTheScene) {
  Journal j;
  World world = QuietWorld();
  {
    auto batch = world.DeferActivation();  // a scene being built
    auto* parent = world.CreateObject("first");
    parent->AddComponent<Noter>()->journal = &j;
    world.CreateObject("child", &parent->GetTransform())->AddComponent<LateHub>()->journal = &j;
    world.CreateObject("hub")->AddComponent<Hub>()->journal = &j;
    world.CreateObject("last")->AddComponent<Noter>()->journal = &j;
  }
  world.RunFrame(0.02);
  const Journal expected{"child", "hub", "first", "last"};
  EXPECT_EQ(Only(j, "Awake"), expected);
  EXPECT_EQ(Only(j, "Start"), expected);
  EXPECT_EQ(Only(j, "Update"), expected);
}
