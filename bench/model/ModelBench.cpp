/*
 * Times skeletal animation, the first import of a model file and the making of instances from a
 * loaded model. The animation benchmark needs no files: it builds skeletons, clips, controllers
 * and skins in code, and the list of bone paths from BuildSkeleton ties them together, since clips
 * are keyed by those paths and skins find their bones through them. The two model benchmarks read
 * the files in kModels and are skipped with an error for one that does not exist.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/anim/AnimationClipBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerBuilder.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/model/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

using engine::AnimationClipBuilder;
using engine::Quat;
using engine::Vec3;

engine::WorldOptions Quiet() {
  engine::WorldOptions options;
  options.echoLogToStderr = false;
  return options;
}

// The models to time: the human and the mosquito once the pipeline has made them, and the
// test model, so the figures exist from the start.
const char* const kModels[] = {"models/Human.glb", "models/Mosquito.glb",
                               "models/fixtures/TinyRig.glb"};

bool Exists(const char* model) {
  return std::filesystem::exists(std::filesystem::path(SKEETER_ASSETS_DIR) / model);
}

// A skeleton of `bones` transforms: a spine of a quarter of them from "Hips", the rest in
// four limbs. Paths of every bone go to `paths`.
void BuildSkeleton(engine::World& world, engine::Transform& root, int bones,
                   std::vector<std::string>& paths) {
  engine::Transform* hips = &world.CreateObject("Hips", &root)->GetTransform();
  paths = {"Hips"};
  engine::Transform* spine = hips;
  std::string spinePath = "Hips";
  // For 60 bones this gives the hips, 15 spine bones and 4 limbs of 11; for 12 bones, the hips, 3
  // spine bones and 4 limbs of 2.
  int spineCount = bones / 4;
  for (int i = 0; i < spineCount; ++i) {
    spine = &world.CreateObject(i == 0 ? "Spine" : "S" + std::to_string(i), spine)->GetTransform();
    spinePath += "/" + spine->Name();
    spine->SetLocalPosition({0, 0.1f, 0});
    paths.push_back(spinePath);
  }
  for (int limb = 0; limb < 4 && static_cast<int>(paths.size()) < bones; ++limb) {
    // Limbs 0 and 1 hang from the end of the spine, so their paths start with "Hips/Spine" and
    // count as upper body; limbs 2 and 3 hang from the hips and do not.
    engine::Transform* at = limb < 2 ? spine : hips;
    std::string path = limb < 2 ? spinePath : "Hips";
    // The bones left after the hips and spine are shared out evenly, and the first limbs take one
    // more each when they do not divide by four.
    int count = (bones - 1 - spineCount) / 4 + (limb < (bones - 1 - spineCount) % 4 ? 1 : 0);
    for (int i = 0; i < count; ++i) {
      at = &world.CreateObject("L" + std::to_string(limb) + "_" + std::to_string(i), at)
                ->GetTransform();
      path += "/" + at->Name();
      at->SetLocalPosition({limb % 2 ? 0.1f : -0.1f, -0.1f, 0});
      paths.push_back(path);
    }
  }
}

// A clip turning every bone to and fro with `keys` quaternion keys over `length` seconds.
std::shared_ptr<engine::AnimationClip> BoneClip(const std::string& name,
                                                const std::vector<std::string>& paths, float length,
                                                float degrees, int keys = 24) {
  AnimationClipBuilder b(name);
  b.Length(length);
  for (size_t p = 0; p < paths.size(); ++p) {
    std::vector<engine::ClipQuatKey> k;
    // Both ends get a key, so `keys` intervals need keys + 1 keys. The sine makes one full period
    // over the clip, so the last pose matches the first and a repeat shows no jump.
    for (int i = 0; i <= keys; ++i) {
      float t = length * static_cast<float>(i) / static_cast<float>(keys);
      // The bone's index shifts the phase by one radian per bone, so the bones do not all turn
      // together.
      float a = degrees * std::sin(6.2831853f * t / length + static_cast<float>(p));
      k.push_back({t, glm::angleAxis(glm::radians(a), Vec3(1, 0, 0))});
    }
    b.Quaternion(paths[p], std::move(k));
  }
  // The hips also rise by 5 cm and sink back. This curve is added even when `paths` leaves out the
  // hips, as it does for the swat clip.
  b.Position("Hips", {{0, {0, 1, 0}}, {length * 0.5f, {0, 1.05f, 0}}, {length, {0, 1, 0}}});
  return b.Build();
}

// Plain text prefix match in the order of `paths`. With "Hips/Spine" it keeps 37 of the 60 human
// bones: 15 in the spine and 22 in the two upper limbs.
std::vector<std::string> Below(const std::vector<std::string>& paths, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& p : paths) {
    if (p.starts_with(prefix)) out.push_back(p);
  }
  return out;
}

// Idle/walk/run blended on "xSpeed" below, an upper-body swat masked to the spine; a
// cross-fade between two locomotion states that never ends, so one always runs.
std::shared_ptr<engine::AnimatorController> HumanController(const std::vector<std::string>& paths) {
  // The same prefix as the layer's mask below; change both together, or the clip and the mask no
  // longer cover the same bones.
  auto upper = Below(paths, "Hips/Spine");
  engine::AnimatorControllerBuilder::Motion idle{BoneClip("idle", paths, 2, 3), 0};
  engine::AnimatorControllerBuilder::Motion walk{BoneClip("walk", paths, 1, 30), 0.5f};
  engine::AnimatorControllerBuilder::Motion run{BoneClip("run", paths, 0.6f, 45), 1};
  return engine::AnimatorControllerBuilder("bench skeleton")
      .Float("xSpeed", 0.4f)
      .Layer("Base")
      .BlendTree("Locomotion", "xSpeed", {idle, walk, run})
      .BlendTree("Chase", "xSpeed", {idle, walk, run}, 1.2f)
      .Layer("UpperBody")
      .Mask({"Hips/Spine"})
      .State("Swat", BoneClip("swat", upper, 0.8f, 60))
      .Build();
}

std::shared_ptr<engine::AnimatorController> MosquitoController(
    const std::vector<std::string>& paths) {
  // Seven keys over 0.1 s put one key in every sixtieth of a second, the frame step of the
  // benchmark.
  return engine::AnimatorControllerBuilder("bench mosquito")
      .State("Fly", BoneClip("fly", paths, 0.1f, 50, 6))
      .Build();
}

// A skinned body over the skeleton: `vertices` vertices, each on two bones.
void AddSkin(engine::GameObject& object, const std::vector<engine::Transform*>& bones,
             int vertices) {
  auto mesh = std::make_shared<engine::Mesh>();
  std::vector<Vec3> v;
  std::vector<glm::ivec4> joints;
  std::vector<engine::Vec4> weights;
  auto count = static_cast<int>(bones.size());
  for (int i = 0; i < vertices; ++i) {
    v.push_back({static_cast<float>(i % 7) * 0.1f, static_cast<float>(i % 13) * 0.1f, 0});
    // Joint numbers index `bones`, which must not be empty, as its size is the divisor. The second
    // joint wraps round, so the vertex whose first joint is the last bone uses bone 0 as its
    // second.
    joints.push_back({i % count, (i + 1) % count, 0, 0});
    weights.push_back({0.7f, 0.3f, 0, 0});
  }
  mesh->SetVertices(std::move(v));
  mesh->SetBoneWeights(std::move(joints), std::move(weights));
  auto skin = std::make_shared<engine::Skin>();
  // One matrix for each bone, in the same order as r->bones, so that a joint number means the same
  // bone in both.
  skin->inverseBindMatrices.assign(bones.size(), engine::Mat4(1));
  auto* r = object.AddComponent<engine::SkinnedMeshRenderer>();
  r->SetMesh(mesh);
  r->SetSkin(skin);
  for (engine::Transform* b : bones) r->bones.emplace_back(b);
}

engine::Animator* AddCharacter(
    engine::World& world, const char* name, int bones,
    std::shared_ptr<engine::AnimatorController> (*make)(const std::vector<std::string>&),
    std::shared_ptr<engine::AnimatorController>& shared) {
  engine::GameObject* root = world.CreateObject(name);
  std::vector<std::string> paths;
  BuildSkeleton(world, root->GetTransform(), bones, paths);
  // The first character builds the controller and later ones reuse it. One `shared` pointer must
  // therefore serve a single kind of character with one bone count, since the clips hold that
  // skeleton's paths.
  if (!shared) shared = make(paths);
  std::vector<engine::Transform*> transforms;
  // The paths start at "Hips", below the root, so they are looked up from the root; the transforms
  // keep the order of `paths`.
  for (const std::string& p : paths) transforms.push_back(root->GetTransform().Find(p));
  AddSkin(*world.CreateObject("Body", &root->GetTransform()), transforms, 2000);
  auto* animator = root->AddComponent<engine::Animator>();
  animator->SetController(shared);
  return animator;
}

// One frame of `humans` humans of 60 bones (two layers, a cross-fade running, skinning
// matrices refreshed) and a mosquito of 12 bones flapping its wings.
void BM_AnimateSkeletalHumans(benchmark::State& state) {
  engine::World world(Quiet());
  std::shared_ptr<engine::AnimatorController> human, mosquito;
  std::vector<engine::Animator*> humans;
  for (int i = 0; i < state.range(0); ++i) {
    humans.push_back(AddCharacter(world, "Human", 60, HumanController, human));
  }
  AddCharacter(world, "Mosquito", 12, MosquitoController, mosquito);
  // One frame runs before the cross-fade is asked for and one after it, so the timed frames start
  // with the fade under way.
  world.RunFrame(1.0 / 60);
  for (engine::Animator* a : humans) a->CrossFade("Chase", 1e9f, 0);
  world.RunFrame(1.0 / 60);
  for (auto _ : state) world.RunFrame(1.0 / 60);
  // Reports whether the first human is still fading on the base layer at the end; 0 would mean the
  // loop timed less work than intended.
  state.counters["fading"] = humans.front()->IsInTransition(0) ? 1 : 0;
  state.counters["humans"] = static_cast<double>(humans.size());
}
BENCHMARK(BM_AnimateSkeletalHumans)->Arg(3)->Arg(30)->Unit(benchmark::kMicrosecond);

// First import: a fresh asset database reads and converts the file.
void BM_ImportModelFirstTime(benchmark::State& state) {
  const std::string path = kModels[state.range(0)];
  if (!Exists(path.c_str())) {
    state.SkipWithError("not made yet");
    return;
  }
  for (auto _ : state) {
    // Only the load is timed. Each round gets a new world and so an empty asset database, and the
    // clock stops again before the inner scope closes, which keeps the world's teardown out as
    // well.
    state.PauseTiming();
    {
      engine::World world(Quiet());
      auto& assets = world.GetSystem<engine::AssetDatabase>();
      assets.SetRoot(SKEETER_ASSETS_DIR);
      state.ResumeTiming();
      benchmark::DoNotOptimize(assets.Load<engine::Model>(path).Get());
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetLabel(path);
}
// The range indexes kModels, so it has to grow or shrink with that array.
BENCHMARK(BM_ImportModelFirstTime)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// An instance of a cached model: its objects, renderers and bones.
void BM_InstantiateCachedModel(benchmark::State& state) {
  const std::string path = kModels[state.range(0)];
  if (!Exists(path.c_str())) {
    state.SkipWithError("not made yet");
    return;
  }
  engine::World world(Quiet());
  auto& assets = world.GetSystem<engine::AssetDatabase>();
  assets.SetRoot(SKEETER_ASSETS_DIR);
  // Loaded before the loop, so that the timed part makes instances and reads no file.
  engine::Model* model = assets.Load<engine::Model>(path).Get();
  if (!model) {
    state.SkipWithError("the model does not load");
    return;
  }
  std::vector<engine::GameObject*> made;
  for (auto _ : state) {
    made.push_back(engine::Instantiate(*model));
    // Clearing up in batches of 64 with the clock stopped keeps the world from growing with the
    // iteration count. Instances left from an unfinished batch go when the world does.
    if (made.size() == 64) {
      state.PauseTiming();
      for (engine::GameObject* o : made) world.Destroy(o);
      world.RunFrame(0.01);
      made.clear();
      state.ResumeTiming();
    }
  }
  state.SetLabel(path + ", " + std::to_string(model->Nodes().size()) + " nodes");
}
BENCHMARK(BM_InstantiateCachedModel)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
