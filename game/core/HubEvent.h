#pragma once

#include <fmt/format.h>

#include <concepts>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace game {

namespace detail {
// What an event of a hub knows about itself: its hub, its name and the kind under which its
// raises go to the world's recorder ("hub" for the game hub).
class HubEventBase {
 public:
  HubEventBase(const engine::Component* hub, const char* kind, const char* name)
      : _hub(hub), _kind(kind), _name(name) {}

  const char* Name() const { return _name; }
  const char* Kind() const { return _kind; }

 protected:
  // The recorder wants the arguments only when somebody listens; formatting them costs.
  bool Recorded() const;
  void Report(const std::string& args) const;

 private:
  const engine::Component* _hub;
  const char* _kind;
  const char* _name;
};

std::string TransformName(const engine::Transform* t);
}  // namespace detail

// An event of a hub: an engine::Event that reports every raise, made through the hub's raise
// method or straight on the event, to the recorder with its name and its arguments as text
// ("12.5,NULL"). Pointers to transforms show the object's name; other pointers are left out.
template <class... Args>
class HubEvent : public engine::Event<Args...>, public detail::HubEventBase {
 public:
  HubEvent(const engine::Component* hub, const char* name, const char* kind = "hub")
      : HubEventBase(hub, kind, name) {}

  void Raise(Args... args) const {
    if (Recorded()) Report(ArgsText(args...));
    engine::Event<Args...>::Raise(args...);
  }

 private:
  static std::string ArgsText(const Args&... args) {
    std::string text;
    [[maybe_unused]] auto append = [&text](std::optional<std::string> part) {
      if (!part) return;
      if (!text.empty()) text += ',';
      text += *part;
    };
    (append(ArgText(args)), ...);
    return text;
  }

  template <class T>
  static std::optional<std::string> ArgText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
      return fmt::format("{}", value);
    } else if constexpr (std::is_same_v<T, engine::Vec3>) {
      return fmt::format("{},{},{}", value.x, value.y, value.z);
    } else if constexpr (std::is_enum_v<T>) {
      return EnumText(value);
    } else if constexpr (std::is_same_v<T, engine::Transform*>) {
      return detail::TransformName(value);
    } else {
      return std::nullopt;
    }
  }

  template <class E>
  static std::string EnumText(E value) {
    if constexpr (requires { DescribeEnum(static_cast<const E*>(nullptr)); }) {
      const std::string* member =
          DescribeEnum(static_cast<const E*>(nullptr)).NameOf(static_cast<long long>(value));
      if (member) return *member;
    }
    return std::to_string(static_cast<long long>(value));
  }
};

}  // namespace game
