#include "game/services/EventManager.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace game {

namespace {
std::filesystem::path g_dataDirectory;
}

EventManager::DesignEventObserver EventManager::OnDesignEvent;

SKEETER_REGISTER(EventManager) {
  GenericSingleton<EventManager>::Describe(t);
}

void EventManager::UseDataDirectory(std::filesystem::path directory) {
  g_dataDirectory = std::move(directory);
}

std::filesystem::path EventManager::EventLogFile() {
  if (g_dataDirectory.empty()) return {};
  return g_dataDirectory / "analytics_events.jsonl";
}

void EventManager::SendDesignEvent(const std::string& eventPrefix, const std::string& eventName) {
  std::string name = eventPrefix + eventName;
  if (auto file = EventLogFile(); !file.empty()) {
    std::ofstream out(file, std::ios::app);
    out << nlohmann::json{{"event", name}}.dump() << '\n';
  }
  if (OnDesignEvent) OnDesignEvent(name);
}

}  // namespace game
