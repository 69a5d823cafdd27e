/*
 * Turns a .gltf or .glb file into a Model: textures, materials, a node tree with meshes and skins,
 * and animation clips. Import parses the file with tinygltf, then Run reads the parts in an order
 * the later ones depend on, with maps from file numbers to model numbers carrying results from one
 * step to the next. The scene is mirrored across x on the way in, so positions, normals,
 * rotations, bind matrices, clip keys and triangle order have to change together. The first
 * failure is kept by Fail and ends the import.
 */
#include "engine/model/GltfImporter.h"

#include <fmt/format.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/model/GltfAccessor.h"

namespace engine {

namespace {

constexpr int kMaxDepth = 200;  // nodes nested deeper are refused (and would exhaust the stack)

// Negates x, the reflection that the rotation and matrix versions below have to agree with. It
// serves positions and normals alike.
Vec3 Mirror(Vec3 v) {
  return {-v.x, v.y, v.z};
}

// The same turn seen in the mirror: the axis flips across x, and so does the sense.
Quat Mirror(Quat q) {
  return {q.w, q.x, -q.y, -q.z};
}

// Mirrors the space on both sides of the matrix (S * m * S, where S negates x), so only entries
// with exactly one index at 0 change sign. The x translation m[3][0] flips; m[0][0] is negated
// twice and stays.
Mat4 Mirror(Mat4 m) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if ((c == 0) != (r == 0)) m[c][r] = -m[c][r];
    }
  }
  return m;
}

// Takes linear light to the sRGB curve: 0.5 gives about 0.735. Zero and below use the straight
// part, so pow never gets a negative base.
float ToDisplay(float linear) {
  return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

// Alpha is not a light value, so it skips the curve.
Color DisplayColor(float r, float g, float b, float a) {
  return {ToDisplay(r), ToDisplay(g), ToDisplay(b), a};
}

// Names as paths can use them: '/' and ':' separate paths and types.
std::string PathName(const std::string& name, const char* kind, size_t index) {
  // An unnamed item gets its kind and number, such as "Node 4". Different names can still come out
  // equal ("a/b" and "a:b" both give "a_b"), so ReadChildren compares names after this step.
  if (name.empty()) return fmt::format("{} {}", kind, index);
  std::string out = name;
  std::replace(out.begin(), out.end(), '/', '_');
  std::replace(out.begin(), out.end(), ':', '_');
  return out;
}

// Fills the node from either form glTF allows, a matrix or separate parts; a part the file leaves
// out keeps its ModelNode default. Scale is not mirrored at the end, because flipping x on both
// sides of a scale cancels out.
void ReadTransform(const tinygltf::Node& n, ModelNode& node) {
  if (n.matrix.size() == 16) {
    Mat4 m;
    // glTF stores matrices column by column and glm indexes them as m[column][row], so element 13
    // lands in m[3][1], the y translation.
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(n.matrix[i]);
    node.position = Vec3(m[3]);
    // The length of each column is the scale along that axis; dividing it out below leaves the
    // pure rotation that quat_cast needs.
    node.scale = {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
    glm::mat3 r(Vec3(m[0]) / node.scale.x, Vec3(m[1]) / node.scale.y, Vec3(m[2]) / node.scale.z);
    node.rotation = glm::normalize(glm::quat_cast(r));
  } else {
    if (n.translation.size() == 3) {
      node.position = {n.translation[0], n.translation[1], n.translation[2]};
    }
    if (n.rotation.size() == 4) {
      // glTF lists x, y, z, w, while the Quat constructor takes w first.
      node.rotation = glm::normalize(
          Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
               static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    }
    if (n.scale.size() == 3) node.scale = {n.scale[0], n.scale[1], n.scale[2]};
  }
  node.position = Mirror(node.position);
  node.rotation = Mirror(node.rotation);
}

std::vector<Vec3> ToVec3(const std::vector<float>& f, bool mirror) {
  std::vector<Vec3> out(f.size() / 3);
  for (size_t i = 0; i < out.size(); ++i) {
    Vec3 v(f[i * 3], f[i * 3 + 1], f[i * 3 + 2]);
    out[i] = mirror ? Mirror(v) : v;
  }
  return out;
}

// An animation's extras: "loop" (0 or 1: glTF has no loop flag of its own) and named times,
// which become the clip's marks ("hit": 0.45).
void ReadClipExtras(const tinygltf::Value& extras, AnimationClip& clip) {
  if (!extras.IsObject()) return;
  for (const std::string& key : extras.Keys()) {
    const tinygltf::Value& v = extras.Get(key);
    bool number = v.IsNumber();
    // A "loop" that is neither a number nor a bool is ignored and does not become a mark. Other
    // entries count only when they are numbers.
    if (key == "loop" && (number || v.IsBool())) {
      clip.loop = v.IsBool() ? v.Get<bool>() : v.GetNumberAsDouble() != 0;
    } else if (number) {
      clip.marks.push_back({key, static_cast<float>(v.GetNumberAsDouble())});
    }
  }
}

bool NearlyEqual(Vec3 a, Vec3 b) {
  return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-5f)));
}

}  // namespace

// One mesh being gathered from its primitives. The vertex lists run in parallel, one entry a
// vertex, and triangles index the joined lists. materials has one entry for each sub-mesh, in the
// same order. The any flags tell ReadMesh which optional lists hold real data and not just filler.
struct GltfImporter::MeshBuild {
  std::vector<Vec3> vertices, normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;
  std::vector<glm::ivec4> joints;
  std::vector<Vec4> weights;
  std::vector<int> triangles;
  std::vector<SubMesh> subMeshes;
  std::vector<int> materials;
  bool missingNormals = false, anyColors = false, anyUVs = false, anySkin = false;
};

// Returns the model, or null with error set. On success error is left as it was, and tinygltf's
// warnings are dropped.
std::unique_ptr<Model> GltfImporter::Import(const std::filesystem::path& file,
                                            AssetDatabase& assets, std::string& error) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model gltf;
  std::string err, warn;
  bool binary = file.extension() == ".glb";
  bool ok = binary ? loader.LoadBinaryFromFile(&gltf, &err, &warn, file.string())
                   : loader.LoadASCIIFromFile(&gltf, &err, &warn, file.string());
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    error = "not a readable glTF file: " + (err.empty() ? std::string("no reason given") : err);
    return nullptr;
  }
  auto model = std::make_unique<Model>(assets);
  model->SetRootName(file.stem().string());
  GltfImporter importer(gltf, *model);
  if (!importer.Run()) {
    error = importer.Problem();
    return nullptr;
  }
  return model;
}

// Keeps the first problem and drops later ones. It returns false so that a caller can report and
// stop in one statement.
bool GltfImporter::Fail(std::string problem) {
  if (_problem.empty()) _problem = std::move(problem);
  return false;
}

// The order matters. Primitives use the file's material numbers as the model's, so materials must
// be in before a mesh can add the default one. Skins and animations look nodes up in _nodeOf,
// which ReadNodes fills. The && chain stops at the first step that fails.
bool GltfImporter::Run() {
  return ReadImages() && ReadMaterials() && ReadNodes() && ReadSkins() && ReadAnimations();
}

// ---- Images and materials

bool GltfImporter::ReadImages() {
  for (size_t i = 0; i < _file.images.size(); ++i) {
    const tinygltf::Image& image = _file.images[i];
    int c = image.component;
    // The copy below indexes by width, height and component count, so the pixel array must have
    // exactly that length.
    if (image.bits != 8 || c < 1 || c > 4 || image.width < 1 || image.height < 1 ||
        image.image.size() != static_cast<size_t>(image.width) * image.height * c) {
      return Fail(
          fmt::format("image {} ('{}') is not 8-bit pixels the size it says", i, image.name));
    }
    // Filled with 255 so that images without an alpha channel come out opaque.
    std::vector<uint8_t> rgba(static_cast<size_t>(image.width) * image.height * 4, 255);
    for (size_t p = 0; p < rgba.size() / 4; ++p) {
      for (int k = 0; k < 4; ++k) {
        // Grey images spread their one channel over red, green and blue.
        int from = c >= 3 ? k : (k < 3 ? 0 : 1);
        // Only two- and four-channel images carry alpha. A grey and alpha pixel (90, 128) becomes
        // (90, 90, 90, 128); a plain grey 90 becomes (90, 90, 90, 255).
        if (k == 3 && c != 4 && c != 2) continue;
        rgba[p * 4 + static_cast<size_t>(k)] =
            image.image[p * static_cast<size_t>(c) + static_cast<size_t>(from)];
      }
    }
    // Images are added one for one in file order, used or not, because ReadMaterials passes the
    // image's file number to TexturePart.
    _model.AddTexture(Texture::FromPixels(image.width, image.height, std::move(rgba)));
  }
  return true;
}

bool GltfImporter::ReadMaterials() {
  for (size_t i = 0; i < _file.materials.size(); ++i) {
    const tinygltf::Material& m = _file.materials[i];
    auto material = std::make_shared<Material>();
    material->SetAssetPath("material/" + PathName(m.name, "Material", i));
    const auto& f = m.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4) {
      material->color = DisplayColor(static_cast<float>(f[0]), static_cast<float>(f[1]),
                                     static_cast<float>(f[2]), static_cast<float>(f[3]));
    }
    int texture = m.pbrMetallicRoughness.baseColorTexture.index;
    if (texture >= 0) {
      if (static_cast<size_t>(texture) >= _file.textures.size()) {
        return Fail(
            fmt::format("material '{}' names texture {}, which does not exist", m.name, texture));
      }
      // A glTF texture pairs an image with a sampler. Only the image is followed here, so two
      // textures over one image lead to the same part.
      int source = _file.textures[static_cast<size_t>(texture)].source;
      if (source < 0 || static_cast<size_t>(source) >= _file.images.size()) {
        return Fail(fmt::format("texture {} names no image", texture));
      }
      material->mainTexture = Model::TexturePart(source);
    }
    if (m.alphaMode == "BLEND") material->shader = ShaderKind::Transparent;
    // Tested after the blend mode, so a material that has both ends up Unlit.
    if (m.extensions.count("KHR_materials_unlit")) material->shader = ShaderKind::Unlit;
    _model.AddMaterial(std::move(material));
  }
  return true;
}

int GltfImporter::DefaultMaterial() {
  // Made on first need and then shared, so a file whose primitives all name a material gets no
  // extra one.
  if (_defaultMaterial < 0) {
    auto material = std::make_shared<Material>();
    material->SetAssetPath("material/Default");
    _defaultMaterial = _model.AddMaterial(std::move(material));
  }
  return _defaultMaterial;
}

// ---- Nodes and meshes

bool GltfImporter::ReadNodes() {
  std::vector<int> roots;
  // A file that names no default scene uses scene 0. If the number has no scene behind it, the
  // roots are worked out from the child lists instead.
  int scene = _file.defaultScene >= 0 ? _file.defaultScene : 0;
  if (static_cast<size_t>(scene) < _file.scenes.size()) {
    roots = _file.scenes[static_cast<size_t>(scene)].nodes;
  } else {
    // No scene: every node that is nobody's child.
    std::vector<bool> child(_file.nodes.size(), false);
    for (const tinygltf::Node& n : _file.nodes) {
      for (int c : n.children) {
        // A child number out of range is passed over here; ReadChildren reports it if the walk
        // reaches its parent.
        if (c >= 0 && static_cast<size_t>(c) < child.size()) child[static_cast<size_t>(c)] = true;
      }
    }
    for (size_t i = 0; i < child.size(); ++i) {
      if (!child[i]) roots.push_back(static_cast<int>(i));
    }
  }
  // Gathered before the walk, since ReadChildren needs to know which siblings are joints when it
  // hands out names.
  for (const tinygltf::Skin& s : _file.skins) _joints.insert(s.joints.begin(), s.joints.end());
  return ReadChildren(roots, -1, 0);
}

bool GltfImporter::ReadChildren(const std::vector<int>& children, int parent, int depth) {
  for (int c : children) {
    // All numbers are checked up front because the naming below indexes the node list with them.
    if (c < 0 || static_cast<size_t>(c) >= _file.nodes.size()) {
      return Fail(fmt::format("node {} does not exist (there are {})", c, _file.nodes.size()));
    }
  }
  // Paths must lead to one object: siblings of one name (a bone and the mesh it moves, both
  // "Body") are told apart, bones keeping the name since clips and the game use theirs.
  std::vector<std::string> names(children.size());
  std::unordered_set<std::string> taken;
  // Joints are named in the first pass, the rest in the second. With a mesh "Body" listed before a
  // bone "Body", the bone still gets "Body" and the mesh becomes "Body (2)".
  for (bool joints : {true, false}) {
    for (size_t i = 0; i < children.size(); ++i) {
      if (_joints.count(children[i]) != static_cast<size_t>(joints)) continue;
      auto index = static_cast<size_t>(children[i]);
      std::string base = PathName(_file.nodes[index].name, "Node", index);
      names[i] = base;
      // Counts on until the name is free, so a sibling that already took "Body (2)" pushes the
      // next one to "Body (3)".
      for (int n = 2; taken.count(names[i]); ++n) names[i] = fmt::format("{} ({})", base, n);
      taken.insert(names[i]);
    }
  }
  for (size_t i = 0; i < children.size(); ++i) {
    if (!ReadNode(children[i], std::move(names[i]), parent, depth)) return false;
  }
  return true;
}

bool GltfImporter::ReadNode(int index, std::string name, int parent, int depth) {
  // Catches a node with two parents and also a cycle: _nodeOf gets the node before its children
  // are read, so coming back to it ends the recursion.
  if (_nodeOf.count(index)) return Fail(fmt::format("node {} appears twice in the tree", index));
  // Roots have depth 0, so depth 200 is still read and 201 fails.
  if (depth > kMaxDepth) return Fail(fmt::format("nodes nest deeper than {} levels", kMaxDepth));
  const tinygltf::Node& n = _file.nodes[static_cast<size_t>(index)];
  ModelNode node;
  node.name = std::move(name);
  node.parent = parent;
  ReadTransform(n, node);
  // Added before its children, which need this index as their parent.
  int self = _model.AddNode(node);
  _nodeOf[index] = self;
  if (n.mesh >= 0) {
    if (!ReadMesh(n.mesh)) return false;
    int mesh = _meshOf[n.mesh];
    // Model shows its nodes as const, so the mesh and materials are written into the added node
    // through a cast.
    ModelNode& placed = const_cast<ModelNode&>(_model.Nodes()[static_cast<size_t>(self)]);
    placed.mesh = mesh;
    placed.materials = _meshMaterials[static_cast<size_t>(mesh)];
    // Only noted for now: a skin may name joints that the walk has not reached yet, so ReadSkins
    // resolves these pairs once the tree is complete.
    if (n.skin >= 0) _skinnedNodes.emplace_back(self, n.skin);
  }
  return ReadChildren(n.children, self, depth + 1);
}

bool GltfImporter::ReadMesh(int index) {
  // Nodes may share a mesh; it is read for the first one and found in _meshOf by the others.
  if (_meshOf.count(index)) return true;
  if (static_cast<size_t>(index) >= _file.meshes.size()) {
    return Fail(fmt::format("mesh {} does not exist (there are {})", index, _file.meshes.size()));
  }
  const tinygltf::Mesh& m = _file.meshes[static_cast<size_t>(index)];
  MeshBuild build;
  for (const tinygltf::Primitive& p : m.primitives) {
    // Points, lines, strips and fans are left out without an error.
    if (p.mode != TINYGLTF_MODE_TRIANGLES) continue;
    if (!ReadPrimitive(p, build)) {
      return Fail(fmt::format("mesh '{}': {}", m.name, _problem.empty() ? "unreadable" : _problem));
    }
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->SetAssetPath("mesh/" + PathName(m.name, "Mesh", static_cast<size_t>(index)));
  mesh->SetVertices(std::move(build.vertices));
  if (!mesh->SetTriangles(std::move(build.triangles)) ||
      !mesh->SetSubMeshes(std::move(build.subMeshes))) {
    return Fail(fmt::format("mesh '{}': {}", m.name, mesh->Problem()));
  }
  // One primitive without normals is enough to have them recalculated for the whole mesh,
  // including primitives that brought their own.
  if (build.missingNormals) {
    mesh->RecalculateNormals();
  } else {
    mesh->SetNormals(std::move(build.normals));
  }
  if (build.anyUVs) mesh->SetUVs(std::move(build.uvs));
  if (build.anyColors) mesh->SetColors(std::move(build.colors));
  if (build.anySkin) mesh->SetBoneWeights(std::move(build.joints), std::move(build.weights));
  _meshOf[index] = _model.AddMesh(std::move(mesh));
  // Must go with each AddMesh, because ReadNode indexes _meshMaterials by the model's mesh number.
  _meshMaterials.push_back(std::move(build.materials));
  return true;
}

// Appends one primitive to the build as one sub-mesh. Every list it leaves behind must be as long
// as vertices, or the next primitive's entries would land on the wrong vertices.
bool GltfImporter::ReadPrimitive(const tinygltf::Primitive& p, MeshBuild& build) {
  auto attribute = [&](const char* name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
  };
  auto fail = [&](GltfAccessor& a, const char* what) {
    return Fail(fmt::format("{}: {}", what, a.Problem()));
  };
  if (attribute("POSITION") < 0) return Fail("a primitive has no POSITION");
  GltfAccessor positions(_file, attribute("POSITION"));
  std::vector<float> f;
  if (!positions.ReadFloats(3, f)) return fail(positions, "POSITION");
  // Where this primitive's vertices start in the joined list. Its indices count from 0, so with
  // first at 24 index 3 means vertex 27.
  const size_t first = build.vertices.size();
  const size_t count = positions.Count();
  for (Vec3 v : ToVec3(f, true)) build.vertices.push_back(v);

  // Optional lists: read when present, else filled so every list keeps one entry a vertex.
  if (int a = attribute("NORMAL"); a >= 0) {
    GltfAccessor normals(_file, a);
    if (!normals.ReadFloats(3, f) || normals.Count() != count) return fail(normals, "NORMAL");
    for (Vec3 v : ToVec3(f, true)) build.normals.push_back(v);
  } else {
    build.missingNormals = true;
    build.normals.resize(build.vertices.size(), Vec3(0));
  }
  build.uvs.resize(first, Vec2(0));
  if (int a = attribute("TEXCOORD_0"); a >= 0) {
    GltfAccessor uvs(_file, a);
    if (!uvs.ReadFloats(2, f) || uvs.Count() != count) return fail(uvs, "TEXCOORD_0");
    for (size_t i = 0; i < count; ++i) build.uvs.emplace_back(f[i * 2], f[i * 2 + 1]);
    build.anyUVs = true;
  }
  build.uvs.resize(build.vertices.size(), Vec2(0));
  build.colors.resize(first, Color{});
  if (int a = attribute("COLOR_0"); a >= 0) {
    GltfAccessor colors(_file, a);
    // Colours may have three or four components. Anything else is asked for as four, so that
    // ReadFloats reports the mismatch.
    int n = colors.Components() == 3 ? 3 : 4;
    if (!colors.ReadFloats(n, f) || colors.Count() != count) return fail(colors, "COLOR_0");
    for (size_t i = 0; i < count; ++i) {
      const float* c = &f[i * static_cast<size_t>(n)];
      build.colors.push_back(DisplayColor(c[0], c[1], c[2], n == 4 ? c[3] : 1.0f));
    }
    build.anyColors = true;
  }
  build.colors.resize(build.vertices.size(), Color{});
  build.joints.resize(first, glm::ivec4(0));
  // Filler puts the whole weight on joint 0, so the weights of an unskinned vertex still add up to
  // 1.
  build.weights.resize(first, Vec4(1, 0, 0, 0));
  if (attribute("JOINTS_0") >= 0 && attribute("WEIGHTS_0") >= 0) {
    GltfAccessor joints(_file, attribute("JOINTS_0"));
    GltfAccessor weights(_file, attribute("WEIGHTS_0"));
    std::vector<int> j;
    if (!joints.ReadInts(4, j) || joints.Count() != count) return fail(joints, "JOINTS_0");
    if (!weights.ReadFloats(4, f) || weights.Count() != count) return fail(weights, "WEIGHTS_0");
    for (size_t i = 0; i < count; ++i) {
      build.joints.emplace_back(j[i * 4], j[i * 4 + 1], j[i * 4 + 2], j[i * 4 + 3]);
      build.weights.emplace_back(f[i * 4], f[i * 4 + 1], f[i * 4 + 2], f[i * 4 + 3]);
    }
    build.anySkin = true;
  }
  build.joints.resize(build.vertices.size(), glm::ivec4(0));
  build.weights.resize(build.vertices.size(), Vec4(1, 0, 0, 0));

  std::vector<int> indices;
  if (p.indices >= 0) {
    GltfAccessor index(_file, p.indices);
    if (!index.ReadInts(1, indices)) return fail(index, "indices");
  } else {
    // Without an index list the vertices are used in order, three to a triangle.
    for (size_t i = 0; i < count; ++i) indices.push_back(static_cast<int>(i));
  }
  if (indices.size() % 3 != 0) return Fail("a triangle list's length is not a multiple of three");
  // Start and length within the joined triangle list: 12 indices after an earlier 36 give {36,
  // 12}. It has to be taken before the loop adds to the list.
  SubMesh sub{static_cast<int>(build.triangles.size()), static_cast<int>(indices.size())};
  // Corners 0, 1, 2 are stored as 0, 2, 1.
  for (size_t t = 0; t < indices.size(); t += 3) {
    // Turned round: the mirror swaps which side faces front.
    for (size_t k : {t, t + 2, t + 1}) {
      // Checked against this primitive's own count before first is added; otherwise a bad index
      // could land on another primitive's vertex.
      if (indices[k] < 0 || static_cast<size_t>(indices[k]) >= count) {
        return Fail(fmt::format("index {} names no vertex (there are {})", indices[k], count));
      }
      build.triangles.push_back(static_cast<int>(first) + indices[k]);
    }
  }
  build.subMeshes.push_back(sub);
  int material = p.material;
  if (material >= static_cast<int>(_file.materials.size())) {
    return Fail(fmt::format("material {} does not exist", material));
  }
  // A primitive without a material has a negative number and gets the shared default.
  build.materials.push_back(material >= 0 ? material : DefaultMaterial());
  return true;
}

// ---- Skins

bool GltfImporter::ReadSkins() {
  std::unordered_map<int, int> skinOf;  // glTF skin -> model skin
  // Goes by the nodes that use a skin, so a skin no mesh node names is not read, and one that
  // several nodes name is built once and found again in skinOf.
  for (auto& [node, index] : _skinnedNodes) {
    if (index < 0 || static_cast<size_t>(index) >= _file.skins.size()) {
      return Fail(fmt::format("skin {} does not exist (there are {})", index, _file.skins.size()));
    }
    if (!skinOf.count(index)) {
      const tinygltf::Skin& s = _file.skins[static_cast<size_t>(index)];
      ModelSkin skin;
      skin.skin = std::make_shared<Skin>();
      for (int joint : s.joints) {
        auto it = _nodeOf.find(joint);
        if (it == _nodeOf.end()) {
          return Fail(
              fmt::format("skin '{}' names node {}, which is not in the scene", s.name, joint));
        }
        // The file's joint order is kept, because the numbers read from JOINTS_0 are positions in
        // this list and were stored unchanged.
        skin.joints.push_back(it->second);
      }
      std::vector<Mat4>& binds = skin.skin->inverseBindMatrices;
      // Identity matrices stand when the file gives none.
      binds.assign(skin.joints.size(), Mat4(1));
      if (s.inverseBindMatrices >= 0) {
        GltfAccessor a(_file, s.inverseBindMatrices);
        std::vector<float> f;
        // Spare matrices are accepted and ignored; fewer than one a joint is an error.
        if (!a.ReadFloats(16, f) || a.Count() < binds.size()) {
          return Fail(fmt::format("skin '{}' inverse bind matrices: {}", s.name,
                                  a.Problem().empty() ? "too few" : a.Problem()));
        }
        for (size_t j = 0; j < binds.size(); ++j) {
          Mat4 m;
          for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = f[j * 16 + static_cast<size_t>(k)];
          // The vertices are already mirrored, so the bind matrix must be as well: S * B * S
          // applied to S * v gives S * (B * v), the mirror image of the right result.
          binds[j] = Mirror(m);
        }
      }
      skinOf[index] = _model.AddSkin(std::move(skin));
    }
    const_cast<ModelNode&>(_model.Nodes()[static_cast<size_t>(node)]).skin = skinOf[index];
  }
  return true;
}

// ---- Animations

bool GltfImporter::ReadAnimations() {
  for (size_t i = 0; i < _file.animations.size(); ++i) {
    if (!ReadAnimation(static_cast<int>(i))) return false;
  }
  return true;
}

// Builds one clip with a curve for each channel that moves a node of the tree. Step and cubic
// channels are rewritten as plain keys.
bool GltfImporter::ReadAnimation(int index) {
  const tinygltf::Animation& a = _file.animations[static_cast<size_t>(index)];
  auto clip = std::make_shared<AnimationClip>();
  std::string name = PathName(a.name, "Animation", static_cast<size_t>(index));
  clip->SetAssetPath(name);
  auto fail = [&](const std::string& what) {
    return Fail(fmt::format("animation '{}': {}", name, what));
  };
  for (const tinygltf::AnimationChannel& ch : a.channels) {
    auto node = _nodeOf.find(ch.target_node);
    if (node == _nodeOf.end()) continue;  // a node outside the scene, or none
    if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= a.samplers.size()) {
      return fail(fmt::format("channel names sampler {}, which does not exist", ch.sampler));
    }
    const tinygltf::AnimationSampler& s = a.samplers[static_cast<size_t>(ch.sampler)];
    ClipCurve curve;
    // Curves find their node by path, which is why ReadChildren keeps sibling names apart.
    curve.path = _model.NodePath(node->second);
    int width = 0;
    if (ch.target_path == "translation") {
      curve.property = ClipProperty::Position;
      width = 3;
    } else if (ch.target_path == "scale") {
      curve.property = ClipProperty::Scale;
      width = 3;
    } else if (ch.target_path == "rotation") {
      curve.property = ClipProperty::Quaternion;
      width = 4;
    } else {
      continue;  // morph target weights
    }
    // The accessor numbers need no check here: a bad one sets the accessor's problem, and the
    // first read then fails.
    GltfAccessor input(_file, s.input);
    GltfAccessor output(_file, s.output);
    std::vector<float> times, values;
    if (!input.ReadFloats(1, times)) return fail("key times: " + input.Problem());
    if (!output.ReadFloats(width, values)) return fail("key values: " + output.Problem());
    bool cubic = s.interpolation == "CUBICSPLINE";
    size_t perKey = cubic ? 3 : 1;  // in-tangent, value, out-tangent
    // Guards the pointer into values below. Five cubic rotation keys need 5 * 3 * 4 = 60 floats.
    if (values.size() < times.size() * perKey * static_cast<size_t>(width)) {
      return fail(fmt::format("{} key times but fewer values", times.size()));
    }
    bool step = s.interpolation == "STEP";
    for (size_t k = 0; k < times.size(); ++k) {
      // For cubic keys this picks the middle of each triple and drops the tangents: key 2 of a
      // position starts at float (2 * 3 + 1) * 3 = 21.
      const float* v = &values[(k * perKey + (cubic ? 1 : 0)) * static_cast<size_t>(width)];
      if (step && k > 0) {
        // Hold the previous value up to a hair before this key.
        float before = std::max(times[k - 1], times[k] - 1e-4f);
        if (width == 4) {
          // The value copied here was mirrored when it was pushed, so it must not be mirrored
          // again.
          curve.rotations.push_back({before, curve.rotations.back().value});
        } else {
          curve.keys.push_back({before, curve.keys.back().value});
        }
      }
      if (width == 4) {
        curve.rotations.push_back({times[k], Mirror(Quat(v[3], v[0], v[1], v[2]))});
      } else {
        Vec3 value(v[0], v[1], v[2]);
        // Positions are mirrored and scales are not, matching ReadTransform; the comparison with
        // the rest pose below relies on that.
        curve.keys.push_back(
            {times[k], curve.property == ClipProperty::Position ? Mirror(value) : value});
      }
    }
    const ModelNode& rest = _model.Nodes()[static_cast<size_t>(node->second)];
    Vec3 restValue = curve.property == ClipProperty::Position ? rest.position : rest.scale;
    // A position or scale curve that stays at the node's own value throughout is dropped, as is
    // one without keys. Rotation curves have width 4, so they are kept even when nothing turns.
    bool idle = width == 3 &&
                std::all_of(curve.keys.begin(), curve.keys.end(),
                            [&](const ClipKey& key) { return NearlyEqual(key.value, restValue); });
    if (!idle) clip->curves.push_back(std::move(curve));
  }
  ReadClipExtras(a.extras, *clip);
  // Called once the curves, loop flag and marks are all in place, and before the model gets the
  // clip.
  clip->OnLoaded();
  _model.AddClip(std::move(clip));
  return true;
}

}  // namespace engine
