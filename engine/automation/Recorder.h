#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One thing that happened, as game code tells the automation about it: a kind ("hub",
// "analytics", "pref", "scene", ...), a name and arguments as a JSON object.
struct RecordedEvent {
  std::string kind;
  std::string name;
  nlohmann::json args;
};

// Where game code publishes what happened for the headless runner (and tests) to record.
// It depends on nothing of the engine, so any layer can publish. With no sink attached a
// publish costs one check: callers may test HasSinks() before building costly arguments.
class Recorder {
 public:
  using Sink = std::function<void(const RecordedEvent&)>;

  int AddSink(Sink sink);
  void RemoveSink(int id);
  bool HasSinks() const { return !_sinks.empty(); }

  // Sinks run in the order added; one added or removed by a sink takes effect next publish.
  void Publish(std::string_view kind, std::string_view name,
               nlohmann::json args = nlohmann::json::object());

 private:
  struct Entry {
    int id;
    Sink sink;
  };
  std::vector<Entry> _sinks;
  int _nextId = 1;
};

}  // namespace engine
