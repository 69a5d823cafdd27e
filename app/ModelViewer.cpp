/*
 * Sets up a turntable scene around one model: it loads and measures the model, puts it on the
 * stage's axis, gives it looping states for its clips, and then sizes stage, light and camera from
 * the measured box. Since those sizes derive from the box, a tiny prop and a tall figure are
 * framed alike. ViewerTurntable receives the title, clip names, animator and caption. A model that
 * does not load leaves a person-sized default box, so the rest is still built.
 */
#include "app/ModelViewer.h"

#include <algorithm>
#include <cmath>

#include "app/SceneBuilder.h"
#include "app/ViewerTurntable.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerBuilder.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/model/Model.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

const engine::Color kHaze{0.95f, 0.90f, 0.83f, 1};

// The box around every mesh below `root`, as it stands in its bind pose.
engine::Bounds MeshBox(engine::GameObject& root) {
  // Until the first vertex is taken, lo and hi mean nothing; starting from their zeros would pull
  // the origin into the box of a model that lies away from it.
  bool any = false;
  engine::Vec3 lo(0), hi(0);
  auto take = [&](const engine::Mesh* mesh, const engine::Transform& t) {
    if (!mesh || mesh->VertexCount() == 0) return;
    for (const engine::Vec3& v : mesh->Vertices()) {
      engine::Vec3 p(t.LocalToWorld() * engine::Vec4(v, 1));
      lo = any ? glm::min(lo, p) : p;
      hi = any ? glm::max(hi, p) : p;
      any = true;
    }
  };
  for (auto* r : root.GetComponentsInChildren<engine::MeshRenderer>()) {
    take(r->GetMesh(), r->GetTransform());
  }
  for (auto* r : root.GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
    take(r->GetMesh(), r->GetTransform());
  }
  // With no vertices at all the result is a box one unit on a side standing on height 0, so the
  // framing still has a size to work with.
  return any ? engine::Bounds::FromMinMax(lo, hi)
             : engine::Bounds{{0, 0.5f, 0}, engine::Vec3(0.5f)};
}

// The clip names after the model's path: "models/Human.glb#Walk" plays as "Walk".
std::string ClipName(const engine::AnimationClip& clip) {
  const std::string& path = clip.AssetPath();
  size_t hash = path.rfind('#');
  return hash == std::string::npos ? path : path.substr(hash + 1);
}

// One state per clip, each looping; the chosen clip (or the first) plays first.
std::vector<std::string> Animate(engine::GameObject& root, const engine::Model& model,
                                 const std::string& only, engine::Log& log) {
  std::vector<std::string> names;
  for (const auto& clip : model.Clips()) names.push_back(ClipName(*clip));
  // An unknown clip name is not fatal: the error lists the names there are, and names stays
  // complete, so they all cycle. A known one cuts the list to itself.
  if (!only.empty() && std::find(names.begin(), names.end(), only) == names.end()) {
    std::string known;
    for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
    log.Error("Model '{}' has no clip '{}' (it has: {}); cycling them all", model.AssetPath(), only,
              known.empty() ? "none" : known);
  } else if (!only.empty()) {
    names = {only};
  }
  // A model without clips gets no Animator here, and the empty list tells the caller so.
  if (names.empty()) return names;
  engine::AnimatorControllerBuilder b("viewer " + model.AssetPath());
  b.Layer("Base");
  for (const std::string& n : names) {
    // The search always finds a clip, as names holds only names read from this model. If two clips
    // share a name, the first is used for both.
    auto it = std::find_if(model.Clips().begin(), model.Clips().end(),
                           [&](const auto& c) { return ClipName(*c) == n; });
    b.State(n, *it);
  }
  b.DefaultState(names.front());
  root.AddComponent<engine::Animator>()->SetController(b.Build());
  return names;
}

// A round wooden stage under the model, and sunlight from the front left.
void BuildStage(SceneBuilder& b, engine::World& world, float radius, float reach) {
  engine::Material* wood = b.Shape("Stage", engine::PrimitiveType::Cylinder, {0, -0.02f, 0},
                                   {radius * 2, 0.02f, radius * 2}, {0.78f, 0.58f, 0.37f, 1})
                               ->GetMaterial();
  wood->pattern = engine::SurfacePattern::Planks;
  wood->patternScale = std::max(radius * 0.12f, 0.02f);
  wood->patternColor = {0.55f, 0.39f, 0.25f, 1};
  engine::GameObject* sun = world.CreateObject("Sun");
  sun->GetTransform().SetEulerAngles({45, 65, 0});
  auto* light = sun->AddComponent<engine::Light>();
  light->color = {1.0f, 0.91f, 0.79f, 1};
  light->intensity = 0.6f;
  light->shadowStrength = 0.75f;
  light->shadowDistance = reach;
  // The bias grows with the stage, as the plank scale does, so it stays in proportion to the
  // model's size.
  light->shadowNormalBias = radius * 0.004f;
  auto* air = sun->AddComponent<engine::SceneLighting>();
  air->ambientSky = {0.62f, 0.65f, 0.76f, 1};
  air->ambientGround = {0.50f, 0.41f, 0.35f, 1};
}

}  // namespace

bool BuildModelViewer(engine::World& world, const std::string& modelPath, const std::string& clip) {
  SceneBuilder b(world);
  engine::GameObject* stage = world.CreateObject("Turntable");
  stage->GetTransform().SetEulerAngles({0, 180, 0});  // models face +z: show the front first
  auto* turntable = stage->AddComponent<ViewerTurntable>();
  turntable->title = modelPath;
  engine::Model* model =
      world.GetSystem<engine::AssetDatabase>().Load<engine::Model>(modelPath).Get();
  engine::Bounds box{{0, 0.9f, 0}, {0.4f, 0.9f, 0.4f}};  // a person's size when there is none
  if (model) {
    engine::GameObject* root = engine::Instantiate(*model);
    // Measured before parenting, so the turntable's half turn is not in the box and its centre can
    // serve directly as a local offset below.
    box = MeshBox(*root);
    // Feet on the stage, centred on its axis.
    root->GetTransform().SetParent(&stage->GetTransform(), false);
    root->GetTransform().SetLocalPosition({-box.center.x, -box.Min().y, -box.center.z});
    // The box now describes the model as placed: centred on the axis, with its bottom at height 0.
    // The camera aims at this centre.
    box.center = {0, box.extents.y, 0};
    turntable->clips = Animate(*root, *model, clip, world.GetLog());
    turntable->animator = root->GetComponent<engine::Animator>();
  }
  // Half the box's diagonal, the radius of a sphere that holds the model however it turns. The
  // minimum keeps a flat or single-point model from giving a zero distance.
  float radius = std::max(glm::length(box.extents), 0.05f);
  float fov = 40;
  float stageRadius = radius * 1.1f;  // wide enough to catch most of the shadow
  // The view holds the sphere around the model and the stage's rim, seen a little from above.
  float framed = std::max(radius, glm::length(engine::Vec2(stageRadius, box.center.y)));
  // A sphere of radius r just fits a cone of half-angle a at distance r / sin(a); 5% is added as
  // margin. For the default box, radius is 1.06, the stage 1.17 and framed 1.48, so distance is
  // about 4.53.
  float distance = framed / std::sin(glm::radians(fov / 2)) * 1.05f;
  // The camera stands on the -z side, which the model faces after the turntable's 180 degree turn.
  engine::Vec3 from = glm::normalize(engine::Vec3(0, 0.35f, -1)) * distance;
  engine::Camera* camera = b.Camera(box.center + from, box.center);
  camera->fieldOfView = fov;
  // Both clip planes scale with the distance: at 4.53 they are about 0.23 and 45, whatever the
  // model's size.
  camera->nearClipPlane = distance * 0.05f;
  camera->farClipPlane = distance * 10;
  camera->backgroundColor = kHaze;
  // distance + framed is the far side of the framed sphere as seen from the camera, so the shadow
  // distance covers the whole subject.
  BuildStage(b, world, stageRadius, distance + framed);
  engine::GameObject* canvas = b.Canvas();
  turntable->caption =
      b.Label(canvas, modelPath, {640, 684}, {1200, 44}, 22, {0.25f, 0.2f, 0.17f, 1});
  return model != nullptr;
}

}  // namespace app
