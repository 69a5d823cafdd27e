/*
 * Sends each line to stderr, if echo is on and the level is high enough, then to the sinks in the
 * order they were added.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

int Log::AddSink(Sink sink) {
  // Ids count up and are not reused after a removal.
  int id = _nextId++;
  _sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  std::erase_if(_sinks, [id](const Entry& e) { return e.id == id; });
}

void Log::Write(LogLevel level, std::string_view text) {
  if (_echo && level >= _minEcho) {
    fmt::print(stderr, "[{}] {}\n", LogLevelName(level), text);
  }
  // A sink may add or remove sinks; walk a copy.
  auto sinks = _sinks;
  // A sink removed during the walk still gets this line.
  for (auto& e : sinks) e.sink(level, text);
}

}  // namespace engine
