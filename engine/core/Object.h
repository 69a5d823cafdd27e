#pragma once

#include <memory>
#include <string>

namespace engine {

class TypeInfo;

// Shared between an object and every reference to it; flips to dead when the object goes.
struct Lifeline {
  bool alive = true;
};

// Base of everything that lives in a scene (objects and components). It owns a lifeline so
// that references made with Ref<T> read as absent once it is destroyed.
class Object {
 public:
  Object() : _life(std::make_shared<Lifeline>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { _life->alive = false; }

  const std::shared_ptr<Lifeline>& Life() const { return _life; }

  static const TypeInfo& StaticType();
  virtual const TypeInfo& GetType() const { return StaticType(); }

 private:
  std::shared_ptr<Lifeline> _life;
};

}  // namespace engine
