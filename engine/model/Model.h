#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/data/AssetContainer.h"
#include "engine/data/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Skin.h"
#include "engine/render/Texture.h"

namespace engine {

// One node of a model's tree: an object of every instance.
struct ModelNode {
  std::string name;
  int parent = -1;  // index of an earlier node; -1 for a child of the instance's root
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
  int mesh = -1;  // into Meshes(); drawn with `materials`, one per sub-mesh
  int skin = -1;  // into Skins(); the mesh is then skinned
  std::vector<int> materials;
};

struct ModelSkin {
  std::shared_ptr<Skin> skin;
  std::vector<int> joints;  // the node of each joint
};

// A model file (glTF) as a template: its nodes become objects below a root named after the
// file, with mesh or skinned mesh renderers, and it holds the meshes, materials, textures,
// skins and animation clips its instances share. See the notes at the end.
class Model : public Template, public AssetContainer {
  SKEETER_TYPE(Model, Template)

 public:
  explicit Model(AssetDatabase& assets) : Template(assets) {}

  GameObject* Build(Transform* parent) const override;
  bool IsModel() const override { return true; }
  bool RootHasComponent(const TypeInfo& type) const override;

  // Names its parts after its own path and hands its textures to the world's renderer.
  void OnLoaded() override;
  Asset* FindPart(std::string_view name) const override;
  std::string PartNames() const override;

  const std::vector<ModelNode>& Nodes() const { return _nodes; }
  const std::vector<std::shared_ptr<Mesh>>& Meshes() const { return _meshes; }
  const std::vector<std::shared_ptr<Material>>& Materials() const { return _materials; }
  // Owned by the world's render assets once the model is loaded.
  const std::vector<Texture*>& Textures() const { return _textures; }
  const std::vector<ModelSkin>& Skins() const { return _skins; }
  const std::vector<std::shared_ptr<AnimationClip>>& Clips() const { return _clips; }
  // Null when there is none of that name.
  AnimationClip* FindClip(std::string_view name) const;
  // The path of node `index` below the root, as clips and attachments name it ("Rig/Hips").
  std::string NodePath(int index) const;

  // ---- For the importer
  void SetRootName(std::string name);
  int AddNode(ModelNode node);
  int AddMesh(std::shared_ptr<Mesh> mesh);
  int AddMaterial(std::shared_ptr<Material> material);
  int AddTexture(std::unique_ptr<Texture> texture);
  int AddSkin(ModelSkin skin);
  void AddClip(std::shared_ptr<AnimationClip> clip);
  // Textures are named "<model>#texture/<index>" for materials to name them.
  static std::string TexturePart(int index);

 private:
  void AddRenderer(GameObject& object, const ModelNode& node,
                   const std::vector<Transform*>& made) const;

  std::vector<ModelNode> _nodes;
  std::vector<std::shared_ptr<Mesh>> _meshes;
  std::vector<std::shared_ptr<Material>> _materials;
  std::vector<std::unique_ptr<Texture>> _pendingTextures;  // until OnLoaded hands them over
  std::vector<Texture*> _textures;
  std::vector<ModelSkin> _skins;
  std::vector<std::shared_ptr<AnimationClip>> _clips;
};

}  // namespace engine

// Notes
//
// Parts, named in data as "<model path>#<part>": clips by their name ("models/Human.glb#Walk"),
// and "mesh/<name>", "material/<name>", "skin/<index>", "texture/<index>". An instance is
// made in code, not from JSON, so instancing a cached model costs only its objects and
// components. Its root carries no components of its own; the file or code placing it adds
// an Animator (whose clips' paths start below the root) and anything else.
