// The humans' whole simulation in the real house: family members from the shipped templates
// (state machine, eyes, agent, animator), each with two task spots of its own among the
// house's, at level index 4 (armed and sighted), while a mosquito flies a figure-eight through
// the rooms. Timed: whole frames of the world, the humans' work and the house's own; the run
// without humans (0) is the house alone, to take off.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneManager.h"
#include "engine/data/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/humans/states/EnemyStateController.h"
#include "game/humans/tasks/EnemyAiTask.h"
#include "game/humans/tasks/TasksManager.h"
#include "game/ui/panels/UiManager.h"

namespace {

using engine::Vec3;

constexpr float kDt = 1.0f / 60;
constexpr int kLevelIndex = 4;

class HouseHumans {
 public:
  explicit HouseHumans(int humans) {
    world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
    world.GetSystem<engine::SceneManager>().LoadScene("House");
    world.RunFrame(kDt);  // the scene loads
    world.CreateObject("Hub")->AddComponent<game::GameEventHandler>();
    world.CreateObject("Game")->AddComponent<game::GameManager>()->CurrentLevel = kLevelIndex;
    auto* ui = world.CreateObject("Ui")->AddComponent<game::UiManager>();
    ui->PateinceBar = world.CreateObject("Bar")->AddComponent<engine::Image>();
    mosquito = world.Find("Mosquito");
    if (auto* body = mosquito ? mosquito->GetComponent<engine::Rigidbody>() : nullptr) {
      body->SetEnabled(false);
    }
    if (auto* collider = mosquito ? mosquito->GetComponent<engine::Collider>() : nullptr) {
      target = collider->Id();
    }
    MakeTasks(humans);
    for (int i = 0; i < humans; ++i) AddHuman(i);
    world.RunFrame(kDt);  // the humans start
  }

  void Frame() {
    ++frame;
    float t = float(frame) * kDt, w = 2 * float(M_PI) / 60;
    Vec3 fly{5.2f * std::sin(w * t), 1.4f + 0.25f * std::sin(3 * w * t),
             0.4f + 3.6f * std::sin(2 * w * t)};
    if (mosquito) {
      mosquito->GetTransform().SetPosition(fly);
      world.GetSystem<engine::PhysicsSystem>().Scene().SetPose(target, fly,
                                                               engine::Quat(1, 0, 0, 0));
    }
    world.RunFrame(kDt);
  }

  bool Ready() const { return mosquito && minds.size() == wanted; }
  size_t Humans() const { return minds.size(); }
  // How many humans are away from their tasks (walking, chasing, searching) this frame.
  int Busy() const {
    int busy = 0;
    for (auto* mind : minds) busy += mind->CurrentAIState != game::EnemyAIState::PerformingTask;
    return busy;
  }

 private:
  // Every task spot of the house becomes a task of a few seconds; each human gets two of
  // them, in turn, as the husband of its own row of the level's table.
  void MakeTasks(int humans) {
    auto* tasks = world.CreateObject("Tasks")->AddComponent<game::TasksManager>();
    tasks->levelTasks.resize(kLevelIndex + 1);
    std::vector<engine::Ref<game::EnemyAiTask>> spots;
    for (engine::Transform* t : world.Find("House/Anchors/TaskSpots")->GetTransform().Children()) {
      auto* task = t->GetGameObject().AddComponent<game::EnemyAiTask>();
      task->MyTask = game::AiTasks::LookingInWardrobe;  // stands where it is, agent on
      task->MyTaskDuration = 3;
      spots.push_back(task);
    }
    wanted = spots.empty() ? 0 : size_t(humans);
    for (int i = 0; i < humans && !spots.empty(); ++i) {
      pairs.push_back({spots[size_t(i) % spots.size()], spots[size_t(i + 5) % spots.size()]});
    }
    table = tasks;
  }

  void AddHuman(int index) {
    static const char* family[] = {"Husband", "Wife", "Child"};
    auto& assets = world.GetSystem<engine::AssetDatabase>();
    auto file = assets.Load<engine::Template>(std::string("templates/humans/") + family[index % 3] +
                                              ".json");
    if (!file || pairs.empty()) return;
    // Each human reads the table at start-up: give it its own pair just before.
    table->levelTasks[kLevelIndex].Husband_Tasks = pairs[size_t(index)];
    Vec3 at = pairs[size_t(index)][0]->GetTransform().Position();
    engine::GameObject* human = engine::Instantiate(*file, at, engine::Quat(1, 0, 0, 0));
    auto* mind = human ? human->GetComponent<game::EnemyStateController>() : nullptr;
    if (!mind) return;
    mind->aiType = game::AIType::Husband;
    if (mosquito) mind->PlayerTransform = &mosquito->GetTransform();
    world.RunFrame(kDt);  // its start-up reads the table
    minds.push_back(mind);
  }

  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  engine::GameObject* mosquito = nullptr;
  engine::ColliderId target;
  game::TasksManager* table = nullptr;
  std::vector<std::vector<engine::Ref<game::EnemyAiTask>>> pairs;
  std::vector<game::EnemyStateController*> minds;
  size_t wanted = 0;
  int frame = 0;
};

void BM_HumansInTheHouse(benchmark::State& state) {
  HouseHumans house(static_cast<int>(state.range(0)));
  if (state.range(0) > 0 && !house.Ready()) {
    state.SkipWithError("the house, its mosquito or the family did not load");
    return;
  }
  for (int i = 0; i < 300; ++i) house.Frame();  // out of their first tasks, on their way
  long busy = 0;
  for (auto _ : state) {
    house.Frame();
    busy += house.Busy();
  }
  double frames = static_cast<double>(state.iterations());
  state.counters["busy/frame"] = static_cast<double>(busy) / frames;
}
BENCHMARK(BM_HumansInTheHouse)->Arg(0)->Arg(3)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
