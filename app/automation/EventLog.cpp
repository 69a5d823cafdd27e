#include "app/automation/EventLog.h"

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
  if (!_out) return;
  nlohmann::json line = {{"frame", _world.GetTime().FrameCount()},
                         {"time", _world.GetTime().RealTime()},
                         {"kind", kind},
                         {"name", name},
                         {"args", args}};
  // Replace bad UTF-8 rather than throw: log lines may quote any bytes.
  *_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  _out->flush();
}

}  // namespace app
