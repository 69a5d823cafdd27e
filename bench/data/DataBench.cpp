/*
 * Measures loading a scene from JSON, instantiating a template and cloning a live object tree,
 * each at about 2,000 objects. The input files are generated in the temporary directory, and each
 * benchmark gets its own world with its asset root set there. Prop and Block write the JSON whose
 * keys the registration of BenchProp has to match. Clean-up runs with the timer paused, so the
 * figures cover only the making of objects.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/CallList.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneManager.h"

namespace databench {

// A component with a few tuning values, a reference and a call list, like most of the game's.
class BenchProp : public engine::Component {
  SKEETER_TYPE(BenchProp, engine::Component)
 public:
  float speed = 0;
  int count = 0;
  std::string label;
  engine::Vec3 offset{0};
  engine::Ref<engine::GameObject> target;
  engine::CallList onUse;
  void Use() {}
};
// These names are the keys that Prop writes, and "Use" is the method its call list names; a change
// here needs the same change there.
SKEETER_REGISTER(BenchProp) {
  t.Field("speed", &BenchProp::speed)
      .Field("count", &BenchProp::count)
      .Field("label", &BenchProp::label)
      .Field("offset", &BenchProp::offset)
      .Field("target", &BenchProp::target)
      .Field("onUse", &BenchProp::onUse)
      .Method("Use", &BenchProp::Use);
}

}  // namespace databench

namespace {

// The target path is written twice, once as the plain reference and once inside the call list, so
// each prop carries two references to resolve.
std::string Prop(const std::string& target) {
  return R"({"type": "BenchProp", "speed": 2.5, "count": 3, "label": "prop", "offset": [0, 1, 0],
    "target": ")" +
         target + R"(", "onUse": [{"target": ")" + target + R"(", "method": "Use"}]})";
}

// A root with nine children, each with a prop pointing at its first sibling.
std::string Block(const std::string& name, const std::string& prefix) {
  // The prefix must be the path of the block's root: for "b3" the children point at "b3/c0" and
  // the root at "b3/c1". Child c0 ends up pointing at itself.
  std::string children;
  for (int k = 0; k < 9; ++k) {
    children += (k ? "," : "") + std::string(R"({"name": "c)") + std::to_string(k) +
                R"(", "position": [1, 0, 0], "components": [)" + Prop(prefix + "/c0") + "]}";
  }
  return R"({"name": ")" + name + R"(", "rotation": [0, 90, 0], "components": [)" +
         Prop(prefix + "/c1") + R"(], "children": [)" + children + "]}";
}

// 2,000 objects: 100 blocks written out and 100 instances of a 10-object template.
std::filesystem::path WriteBenchFiles() {
  auto root = std::filesystem::temp_directory_path() / "skeeter_data_bench";
  std::filesystem::create_directories(root / "scenes");
  std::filesystem::create_directories(root / "resources");
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before anything reads it. The template's references start with its own root name, "Block",
  // although its instances are named t0 to t99.
  std::ofstream(root / "resources/Block.json") << Block("Block", "Block");
  std::string objects;
  for (int i = 0; i < 100; ++i) {
    // Distinct names b0 to b99 keep the paths inside each written-out block from matching another
    // block.
    std::string name = "b" + std::to_string(i);
    objects += (i ? "," : "") + Block(name, name);
    objects += R"(, {"template": "resources/Block.json", "name": "t)" + std::to_string(i) +
               R"(", "position": [)" + std::to_string(i) + R"(, 0, 0]})";
  }
  std::ofstream(root / "scenes/Bench.json") << R"({"objects": [)" + objects + "]}";
  return root;
}

const std::filesystem::path& BenchRoot() {
  // A static local, so the files are written once per process, on the first call, and replace
  // those of an earlier run.
  static const std::filesystem::path root = WriteBenchFiles();
  return root;
}

std::unique_ptr<engine::World> MakeWorld() {
  auto world = std::make_unique<engine::World>(engine::WorldOptions{.echoLogToStderr = false});
  world->GetSystem<engine::AssetDatabase>().SetRoot(BenchRoot());
  return world;
}

// Read, check and build the 2,000-object scene, then run the frame it wakes in.
void BM_LoadScene2000Objects(benchmark::State& state) {
  size_t objects = 0;
  for (auto _ : state) {
    auto world = MakeWorld();
    world->GetSystem<engine::SceneManager>().LoadSceneFile(BenchRoot() / "scenes/Bench.json");
    world->RunFrame(0.02);
    objects = world->ObjectCount();
    // The world is destroyed here rather than at the end of the scope, where its teardown would be
    // timed. The object count has to be taken before this.
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

// 200 instances of a loaded 10-object template.
void BM_Instantiate2000ObjectsFromTemplate(benchmark::State& state) {
  auto world = MakeWorld();
  auto block =
      world->GetSystem<engine::AssetDatabase>().Load<engine::Template>("resources/Block.json");
  for (auto _ : state) {
    std::vector<engine::GameObject*> made;
    for (int i = 0; i < 200; ++i) made.push_back(engine::Instantiate(*block));
    // Destroying the 200 instances and running a frame stay untimed, and keep objects from piling
    // up from one iteration to the next.
    state.PauseTiming();
    for (auto* o : made) world->Destroy(o);
    world->RunFrame(0.02);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate2000ObjectsFromTemplate)->Unit(benchmark::kMillisecond);

// A copy of a live 2,000-object tree (fields written out and read back, references remapped).
void BM_Clone2000ObjectTree(benchmark::State& state) {
  auto world = MakeWorld();
  auto block =
      world->GetSystem<engine::AssetDatabase>().Load<engine::Template>("resources/Block.json");
  engine::GameObject* tree = world->CreateObject("Tree");
  // 200 instances of ten objects plus the "Tree" root make 2,001 objects in each copy.
  for (int i = 0; i < 200; ++i) engine::Instantiate(*block, {.parent = &tree->GetTransform()});
  for (auto _ : state) {
    engine::GameObject* copy = engine::Instantiate(*tree);
    state.PauseTiming();
    // Only the copy is destroyed; the source tree stays and serves every iteration.
    world->Destroy(copy);
    world->RunFrame(0.02);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Clone2000ObjectTree)->Unit(benchmark::kMillisecond);

}  // namespace
