/*
 * Turns each event into one JSON object per line, stamped with the world's frame count and real
 * time. _out decides where it goes: stdout, the owned file, or nowhere while it is null. The first
 * failed write or close sets _failed, which makes later writes return at once.
 */
#include "app/automation/EventLog.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "engine/core/World.h"

namespace app {

EventLog::EventLog(const std::string& file, const engine::World& world) : _world(world) {
  if (file.empty()) {
    _out = &std::cout;
    return;
  }
  _file.open(file, std::ios::out | std::ios::trunc);
  if (_file) _out = &_file;
}

void EventLog::Write(std::string_view kind, std::string_view name, const nlohmann::json& args) {
  if (!_out || _failed) return;
  nlohmann::json line = {{"frame", _world.GetTime().FrameCount()},
                         {"time", _world.GetTime().RealTime()},
                         {"kind", kind},
                         {"name", name},
                         {"args", args}};
  // Replace bad UTF-8 rather than throw: log lines may quote any bytes.
  *_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  _out->flush();
  if (!*_out) MarkFailed();
}

bool EventLog::Close() {
  if (_out == &_file && _file.is_open()) {
    _file.close();
    if (_file.fail()) MarkFailed();
  }
  // Stdout is only let go, not closed; a Write after this does nothing.
  _out = nullptr;
  return !_failed;
}

void EventLog::MarkFailed() {
  // Only the first failure keeps its errno.
  if (!_failed) _errno = errno;
  _failed = true;
}

std::string EventLog::FailureReason() const {
  return _errno != 0 ? std::strerror(_errno) : "the write failed";
}

}  // namespace app
