#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/model/Model.h"

namespace tinygltf {
class Model;
struct Primitive;
}  // namespace tinygltf

namespace engine {

// Turns a glTF 2.0 file (.glb or .gltf) into a Model, through tinygltf. glTF is
// right-handed and this engine left-handed: everything is mirrored across x (positions,
// rotations, bind matrices, key values) and triangles are turned round, so a model faces +z
// with its right side at +x as it did in its editor. See the notes at the end.
class GltfImporter {
 public:
  GltfImporter(const tinygltf::Model& file, Model& into) : _file(file), _model(into) {}

  // Null, with `error` saying what is wrong (tinygltf's own words included), when the file
  // cannot be read or makes no sense.
  static std::unique_ptr<Model> Import(const std::filesystem::path& file, AssetDatabase& assets,
                                       std::string& error);

  // Fills the model; false with Problem() set on the first thing that is wrong.
  bool Run();
  const std::string& Problem() const { return _problem; }

 private:
  bool Fail(std::string problem);
  bool ReadImages();
  bool ReadMaterials();
  bool ReadNodes();
  bool ReadChildren(const std::vector<int>& children, int parent, int depth);
  bool ReadNode(int index, std::string name, int parent, int depth);
  bool ReadMesh(int index);
  struct MeshBuild;
  bool ReadPrimitive(const tinygltf::Primitive& primitive, MeshBuild& build);
  bool ReadSkins();
  bool ReadAnimations();
  bool ReadAnimation(int index);
  int DefaultMaterial();

  const tinygltf::Model& _file;
  Model& _model;
  std::string _problem;
  std::unordered_map<int, int> _nodeOf;            // glTF node -> model node
  std::unordered_set<int> _joints;                 // glTF nodes that are joints of a skin
  std::unordered_map<int, int> _meshOf;            // glTF mesh -> model mesh
  std::vector<std::vector<int>> _meshMaterials;    // per model mesh, per sub-mesh
  std::vector<std::pair<int, int>> _skinnedNodes;  // (model node, glTF skin)
  int _defaultMaterial = -1;
};

}  // namespace engine

// Notes
//
// Colours (material base colours, vertex colours) are stored linear in glTF; they are turned
// back into display values, the way designers write colours in data. Texture coordinates are
// kept: (0, 0) is the image's top-left, the first row of Texture::Pixels. A mesh's primitives
// become the sub-meshes of one Mesh, each with its material slot; only triangle lists are
// read. Siblings that share a name are told apart ("Body", "Body (2)"), bones first, so every
// path names one object. Animation channels become clip curves on the node's path below the
// model's root: translation and scale as Position and Scale, rotation as Quaternion. STEP
// keys hold until the next key; CUBICSPLINE keys are read as their values, joined linearly.
// Translation and scale curves that never leave the node's rest value are dropped: they would
// cost a sample each frame and change nothing. An animation's extras give its loop flag and
// named marks. Morph targets, cameras and lights are not read.
