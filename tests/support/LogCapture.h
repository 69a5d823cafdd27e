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

 private:
  engine::Log& _log;
  int _id;
};

}  // namespace testing_support
