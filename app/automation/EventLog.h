#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace app {

// Writes what happened as JSON lines: {"frame", "time", "kind", "name", "args"}, flushed
// line by line so a run that dies still leaves its log.
class EventLog {
 public:
  // To a file, or to stdout when `file` is empty. Ok() is false when the file cannot be made.
  EventLog(const std::string& file, const engine::World& world);
  bool Ok() const { return _out != nullptr; }

  void Write(std::string_view kind, std::string_view name, const nlohmann::json& args);
  // Writes nothing more (the world is about to go, with its log lines).
  void Close() { _out = nullptr; }

 private:
  std::ofstream _file;
  std::ostream* _out = nullptr;
  const engine::World& _world;
};

}  // namespace app
