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
// line by line so a run that dies still leaves its log. Every write and the close are
// checked: a full disk or a closed pipe shows in Failed(), and nothing more is written.
class EventLog {
 public:
  // To a file, or to stdout when `file` is empty. Ok() is false when the file cannot be made.
  EventLog(const std::string& file, const engine::World& world);
  bool Ok() const { return _out != nullptr; }
  // Whether a line or the close did not reach its file.
  bool Failed() const { return _failed; }
  // What went wrong, for the message ("No space left on device").
  std::string FailureReason() const;

  void Write(std::string_view kind, std::string_view name, const nlohmann::json& args);
  // Writes nothing more (the world is about to go, with its log lines); false when the
  // file could not be written or closed.
  bool Close();

 private:
  std::ofstream _file;
  std::ostream* _out = nullptr;
  const engine::World& _world;
  bool _failed = false;
  int _errno = 0;

  void MarkFailed();
};

}  // namespace app
