/*
 * Collects the parts of a model and stamps out instances of it. The Add methods append and return
 * the index by which nodes, skins and materials refer to a part, so the order of the lists must
 * not change afterwards. OnLoaded then turns the parts' short names into full paths and gives the
 * textures away; FindClip and FindPart compare full paths, so they depend on it having run. Build
 * creates the objects from the node list and points their renderers at the model's own meshes,
 * skins and materials.
 */
#include "engine/model/Model.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

SKEETER_REGISTER(Model) {}

namespace {

template <class T>
T* FindNamed(const std::vector<std::shared_ptr<T>>& list, std::string_view path) {
  for (const auto& item : list) {
    if (item->AssetPath() == path) return item.get();
  }
  return nullptr;
}

}  // namespace

void Model::SetRootName(std::string name) {
  ObjectPlan root;
  root.props.name = std::move(name);
  SetPlan(nullptr, std::move(root));
}

// A parent has to be added before its children: Build looks the parent up among the objects it has
// already made.
int Model::AddNode(ModelNode node) {
  _nodes.push_back(std::move(node));
  return static_cast<int>(_nodes.size() - 1);
}

int Model::AddMesh(std::shared_ptr<Mesh> mesh) {
  _meshes.push_back(std::move(mesh));
  return static_cast<int>(_meshes.size() - 1);
}

int Model::AddMaterial(std::shared_ptr<Material> material) {
  _materials.push_back(std::move(material));
  return static_cast<int>(_materials.size() - 1);
}

int Model::AddTexture(std::unique_ptr<Texture> texture) {
  _pendingTextures.push_back(std::move(texture));
  return static_cast<int>(_pendingTextures.size() - 1);
}

int Model::AddSkin(ModelSkin skin) {
  _skins.push_back(std::move(skin));
  return static_cast<int>(_skins.size() - 1);
}

void Model::AddClip(std::shared_ptr<AnimationClip> clip) {
  _clips.push_back(std::move(clip));
}

std::string Model::TexturePart(int index) {
  return fmt::format("texture/{}", index);
}

// Meant to run once, since each run puts the prefix in front again. "Walk" in "models/Human.glb"
// becomes "models/Human.glb#Walk".
void Model::OnLoaded() {
  const std::string prefix = AssetPath() + "#";
  // Parts come named by the importer ("Walk", "mesh/Body"); their paths start with the file.
  auto place = [&](auto& list) {
    for (auto& part : list) part->SetAssetPath(prefix + part->AssetPath());
  };
  place(_clips);
  place(_meshes);
  place(_materials);
  for (size_t i = 0; i < _skins.size(); ++i) {
    _skins[i].skin->SetAssetPath(fmt::format("{}skin/{}", prefix, i));
  }
  for (auto& m : _materials) {
    // "texture/0" becomes the very path under which texture 0 is registered below. An empty name
    // stays empty, so a material without a texture does not name a part called "".
    if (!m->mainTexture.empty()) m->mainTexture = prefix + m->mainTexture;
  }
  RenderAssets& render = Assets().GetWorld().GetSystem<RenderSystem>().Assets();
  for (size_t i = 0; i < _pendingTextures.size(); ++i) {
    // Ownership moves to the render assets and a plain pointer stays here. The index is the one
    // AddTexture returned, because both lists keep the same order.
    _textures.push_back(render.AddTexture(prefix + TexturePart(static_cast<int>(i)),
                                          std::move(_pendingTextures[i])));
  }
  _pendingTextures.clear();
}

AnimationClip* Model::FindClip(std::string_view name) const {
  return FindNamed(_clips, AssetPath() + "#" + std::string(name));
}

// The first match wins, clips before all else: clips carry bare names, so one called "mesh/Body"
// would hide the mesh of that name.
Asset* Model::FindPart(std::string_view name) const {
  std::string path = AssetPath() + "#" + std::string(name);
  if (Asset* clip = FindNamed(_clips, path)) return clip;
  if (Asset* mesh = FindNamed(_meshes, path)) return mesh;
  if (Asset* material = FindNamed(_materials, path)) return material;
  for (const ModelSkin& s : _skins) {
    if (s.skin->AssetPath() == path) return s.skin.get();
  }
  for (Texture* t : _textures) {
    if (t && t->AssetPath() == path) return t;
  }
  return nullptr;
}

std::string Model::PartNames() const {
  std::string out;
  auto add = [&](const Asset& a) {
    std::string_view path = a.AssetPath();
    // The extra 1 is the '#'. The min keeps a path shorter than the prefix within what
    // remove_prefix allows.
    path.remove_prefix(std::min(path.size(), AssetPath().size() + 1));
    out += (out.empty() ? "" : ", ") + std::string(path);
  };
  for (const auto& c : _clips) add(*c);
  for (const auto& m : _meshes) add(*m);
  for (const auto& m : _materials) add(*m);
  for (const ModelSkin& s : _skins) add(*s.skin);
  for (Texture* t : _textures) {
    if (t) add(*t);
  }
  return out.empty() ? "nothing" : out;
}

std::string Model::NodePath(int index) const {
  std::string path;
  // Climbs from the node to the root, putting each name in front: "Hips", then "Rig/Hips". An
  // index of -1 gives an empty path.
  for (int i = index; i >= 0; i = _nodes[static_cast<size_t>(i)].parent) {
    const std::string& name = _nodes[static_cast<size_t>(i)].name;
    path = path.empty() ? name : name + "/" + path;
  }
  return path;
}

bool Model::RootHasComponent(const TypeInfo&) const {
  return false;
}

GameObject* Model::Build(Transform* parent) const {
  World& world = Assets().GetWorld();
  GameObject* root = world.CreateObject(RootName(), parent);
  std::vector<Transform*> made(_nodes.size(), nullptr);
  for (size_t i = 0; i < _nodes.size(); ++i) {
    const ModelNode& n = _nodes[i];
    Transform* under = n.parent < 0 ? &root->GetTransform() : made[static_cast<size_t>(n.parent)];
    Transform& t = world.CreateObject(n.name, under)->GetTransform();
    t.SetLocalPosition(n.position);
    t.SetLocalRotation(n.rotation);
    t.SetLocalScale(n.scale);
    made[i] = &t;
  }
  // Renderers need a second pass, since a skin's joints may be nodes that come later in the list
  // than the mesh using them.
  for (size_t i = 0; i < _nodes.size(); ++i) {
    if (_nodes[i].mesh >= 0) AddRenderer(made[i]->GetGameObject(), _nodes[i], made);
  }
  return root;
}

void Model::AddRenderer(GameObject& object, const ModelNode& node,
                        const std::vector<Transform*>& made) const {
  Mesh* mesh = _meshes[static_cast<size_t>(node.mesh)].get();
  Renderer* renderer = nullptr;
  if (node.skin >= 0) {
    const ModelSkin& skin = _skins[static_cast<size_t>(node.skin)];
    auto* skinned = object.AddComponent<SkinnedMeshRenderer>();
    skinned->mesh = mesh;
    skinned->skin = skin.skin.get();
    skinned->bones.reserve(skin.joints.size());
    for (int joint : skin.joints) skinned->bones.emplace_back(made[static_cast<size_t>(joint)]);
    renderer = skinned;
  } else {
    object.AddComponent<MeshFilter>()->mesh = mesh;
    renderer = object.AddComponent<MeshRenderer>();
  }
  for (size_t slot = 0; slot < node.materials.size(); ++slot) {
    int m = node.materials[slot];
    // A slot of -1 is still set, to a null material, so that the later slots keep their sub-mesh.
    Material* material = m >= 0 ? _materials[static_cast<size_t>(m)].get() : nullptr;
    renderer->SetSharedMaterial(Ref<Material>(material), slot);
  }
}

}  // namespace engine
