#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug lines are details behind a one-line message; they go to the sinks (the runner's
// log) but not to stderr unless asked for.
enum class LogLevel { Debug, Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

// One sink for every log line of a world. Lines go to stderr unless that is switched off,
// and to every added sink, so tests can capture and assert on them.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  int AddSink(Sink sink);
  void RemoveSink(int id);
  void SetEchoToStderr(bool echo) { _echo = echo; }
  void SetMinimumEchoLevel(LogLevel level) { _minEcho = level; }

  void Write(LogLevel level, std::string_view text);

  template <class... A>
  void Debug(fmt::format_string<A...> f, A&&... args) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<A>(args)...));
  }
  template <class... A>
  void Info(fmt::format_string<A...> f, A&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(args)...));
  }
  template <class... A>
  void Warning(fmt::format_string<A...> f, A&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<A>(args)...));
  }
  template <class... A>
  void Error(fmt::format_string<A...> f, A&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(args)...));
  }

 private:
  struct Entry {
    int id;
    Sink sink;
  };
  std::vector<Entry> _sinks;
  int _nextId = 1;
  bool _echo = true;
  LogLevel _minEcho = LogLevel::Info;
};

}  // namespace engine
