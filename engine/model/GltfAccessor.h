#pragma once

#include <string>
#include <vector>

namespace tinygltf {
class Model;
}

namespace engine {

// Reads one accessor of a loaded glTF file into plain numbers, checking every index and
// byte range against the file, so a damaged file gives an error rather than a stray read.
class GltfAccessor {
 public:
  GltfAccessor(const tinygltf::Model& file, int index);

  // Empty when the accessor can be read; else what is wrong.
  const std::string& Problem() const { return _problem; }
  size_t Count() const { return _count; }
  int Components() const { return _components; }

  // Every element as `components` floats (integers scaled to 0..1 or -1..1 when the
  // accessor says they are normalized). False, with Problem() set, when it has another shape.
  bool ReadFloats(int components, std::vector<float>& out);
  // Every element as `components` integers (indices, joints).
  bool ReadInts(int components, std::vector<int>& out);

 private:
  double Element(const unsigned char* at) const;
  bool Check(int components);

  const tinygltf::Model& _file;
  int _index;
  std::string _problem;
  size_t _count = 0;
  int _components = 0;
  int _componentType = 0;
  bool _normalized = false;
  const unsigned char* _data = nullptr;
  size_t _stride = 0;
};

}  // namespace engine
