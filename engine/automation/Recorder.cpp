/*
 * Hands each published event to the sinks attached when Publish begins. AddSink returns an id that
 * counts up from 1, and RemoveSink ignores an id it does not find.
 */
#include "engine/automation/Recorder.h"

#include <algorithm>

namespace engine {

int Recorder::AddSink(Sink sink) {
  _sinks.push_back({_nextId, std::move(sink)});
  return _nextId++;
}

void Recorder::RemoveSink(int id) {
  std::erase_if(_sinks, [id](const Entry& e) { return e.id == id; });
}

void Recorder::Publish(std::string_view kind, std::string_view name, nlohmann::json args) {
  if (_sinks.empty()) return;
  RecordedEvent event{std::string(kind), std::string(name), std::move(args)};
  auto snapshot = _sinks;  // a sink may add or remove sinks
  for (const Entry& e : snapshot) e.sink(event);
}

}  // namespace engine
