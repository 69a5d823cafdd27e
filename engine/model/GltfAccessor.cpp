/*
 * Checks one glTF accessor in the constructor, then reads its elements as floats or ints. The
 * constructor follows accessor, buffer view and buffer, stops at the first thing wrong and leaves
 * it in _problem; _data is set only when it gets to the end. Both readers go through Check first,
 * so nothing is read through _data while a problem is set. They then step by _stride, let Element
 * turn each component into a double, and overwrite whatever the output list held.
 */
#include "engine/model/GltfAccessor.h"

#include <fmt/format.h>
#include <tiny_gltf.h>

#include <cstring>

namespace engine {

namespace {

// Copies the bytes out, since an offset into the buffer need not be aligned for T and reading
// through a cast pointer would then be undefined.
template <class T>
T ReadAs(const unsigned char* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// The largest value of an integer component type, for normalized accessors.
double NormalScale(int componentType) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
      return 127.0;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 255.0;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
      return 32767.0;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 65535.0;
    default:
      return 1.0;
  }
}

}  // namespace

GltfAccessor::GltfAccessor(const tinygltf::Model& file, int index) : _file(file), _index(index) {
  if (index < 0 || static_cast<size_t>(index) >= file.accessors.size()) {
    _problem =
        fmt::format("accessor {} does not exist (there are {})", index, file.accessors.size());
    return;
  }
  const tinygltf::Accessor& a = file.accessors[static_cast<size_t>(index)];
  if (a.sparse.isSparse) {
    _problem = fmt::format("accessor {} is sparse, which is not supported", index);
    return;
  }
  _count = a.count;
  _components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
  _componentType = a.componentType;
  _normalized = a.normalized;
  int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (_components <= 0 || size <= 0) {
    _problem = fmt::format("accessor {} has an unknown type or component type", index);
    return;
  }
  if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= file.bufferViews.size()) {
    _problem = fmt::format("accessor {} names no buffer view", index);
    return;
  }
  const tinygltf::BufferView& view = file.bufferViews[static_cast<size_t>(a.bufferView)];
  if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= file.buffers.size()) {
    _problem = fmt::format("buffer view {} names no buffer", a.bufferView);
    return;
  }
  const std::vector<unsigned char>& buffer = file.buffers[static_cast<size_t>(view.buffer)].data;
  int stride = a.ByteStride(view);
  size_t elementSize = static_cast<size_t>(_components) * static_cast<size_t>(size);
  // Without a positive stride the elements are taken as tightly packed: three floats give 12
  // bytes.
  _stride = stride > 0 ? static_cast<size_t>(stride) : elementSize;
  size_t begin = view.byteOffset + a.byteOffset;
  // The last element needs only its own size, not a whole stride: 10 elements of 12 bytes at
  // stride 32 span 9 * 32 + 12 = 300 bytes. Zero elements span nothing, which also keeps _count -
  // 1 from wrapping round.
  size_t span = _count == 0 ? 0 : (_count - 1) * _stride + elementSize;
  if (begin + span > view.byteOffset + view.byteLength ||
      view.byteOffset + view.byteLength > buffer.size()) {
    _problem = fmt::format("accessor {} reaches past the end of its buffer", index);
    return;
  }
  _data = buffer.data() + begin;
}

// A double holds every value of the types listed here exactly, 32-bit integers included, so one
// return type serves both readers.
double GltfAccessor::Element(const unsigned char* at) const {
  switch (_componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
      return ReadAs<int8_t>(at);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return ReadAs<uint8_t>(at);
    case TINYGLTF_COMPONENT_TYPE_SHORT:
      return ReadAs<int16_t>(at);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return ReadAs<uint16_t>(at);
    case TINYGLTF_COMPONENT_TYPE_INT:
      return ReadAs<int32_t>(at);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      return ReadAs<uint32_t>(at);
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return ReadAs<float>(at);
    case TINYGLTF_COMPONENT_TYPE_DOUBLE:
      return ReadAs<double>(at);
    default:
      return 0;
  }
}

bool GltfAccessor::Check(int components) {
  // A problem sticks: after one failed read, later ones fail too, even when they ask for the right
  // component count.
  if (!_problem.empty()) return false;
  if (_components != components) {
    _problem = fmt::format("accessor {} has {} components where {} are expected", _index,
                           _components, components);
    return false;
  }
  return true;
}

bool GltfAccessor::ReadFloats(int components, std::vector<float>& out) {
  if (!Check(components)) return false;
  int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(_componentType));
  double scale = _normalized ? NormalScale(_componentType) : 1.0;
  out.resize(_count * static_cast<size_t>(components));
  for (size_t i = 0; i < _count; ++i) {
    for (int c = 0; c < components; ++c) {
      double v = Element(_data + i * _stride + static_cast<size_t>(c * size)) / scale;
      // Signed types reach one step further below zero than above, so a byte of -128 gives -128 /
      // 127 = -1.008 and is raised to -1.
      out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] =
          static_cast<float>(_normalized ? std::max(v, -1.0) : v);
    }
  }
  return true;
}

// Gives the stored integers as they are; the normalized flag plays no part.
bool GltfAccessor::ReadInts(int components, std::vector<int>& out) {
  if (!Check(components)) return false;
  if (_componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
      _componentType == TINYGLTF_COMPONENT_TYPE_DOUBLE) {
    _problem = fmt::format("accessor {} holds floats where integers are expected", _index);
    return false;
  }
  int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(_componentType));
  out.resize(_count * static_cast<size_t>(components));
  for (size_t i = 0; i < _count; ++i) {
    for (int c = 0; c < components; ++c) {
      double v = Element(_data + i * _stride + static_cast<size_t>(c * size));
      // Unsigned values too large for an int become -1, since casting them would be undefined.
      // ReadPrimitive refuses negative vertex indices, so such an index ends there.
      out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] =
          v > 2147483647.0 ? -1 : static_cast<int>(v);
    }
  }
  return true;
}

}  // namespace engine
