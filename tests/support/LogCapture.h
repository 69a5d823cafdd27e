#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

// Records every line a log writes while it lives.
class LogCapture {
 public:
  explicit LogCapture(engine::Log& log) : _log(log) {
    _id = log.AddSink([this](engine::LogLevel level, std::string_view text) {
      lines.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { _log.RemoveSink(_id); }

  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  std::vector<Line> lines;

  int Count(engine::LogLevel level) const {
    int n = 0;
    for (auto& l : lines) n += l.level == level;
    return n;
  }
  bool Contains(std::string_view part) const {
    for (auto& l : lines) {
      if (l.text.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> Lines(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : lines) {
      if (l.level == level) out.push_back(l.text);
    }
    return out;
  }
  // The lines of one level, one a line: for failure messages and substring checks.
  std::string Text(engine::LogLevel level) const {
    std::string out;
    for (auto& l : lines) {
      if (l.level == level) out += l.text + "\n";
    }
    return out;
  }

 private:
  engine::Log& _log;
  int _id;
};

struct QuietLog {
  QuietLog() { log.SetEchoToStderr(false); }
  engine::Log log;
};

// A log of its own that prints nothing and records every line, for code that takes a Log.
struct CapturedLog : QuietLog, LogCapture {
  CapturedLog() : LogCapture(log) {}
};

}  // namespace testing_support
