#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "game/core/GenericSingleton.h"

namespace game {

// The game's gateway to analytics. Design events are named prefix + name, joined with nothing
// between ("Gameplay:Level" + "1:Started"). Until the analytics SDK is wired in, every event
// is recorded here: appended as a JSON line ({"event": name}) to the event log of the data
// directory when one is set, and handed to the observer.
class EventManager : public GenericSingleton<EventManager> {
  SKEETER_TYPE(EventManager, GenericSingleton<EventManager>)

 public:
  // Every design event, for the headless runner's log; null when nobody records.
  using DesignEventObserver = std::function<void(const std::string& name)>;
  static DesignEventObserver OnDesignEvent;

  // The folder whose "analytics_events.jsonl" receives the events; empty: no file.
  static void UseDataDirectory(std::filesystem::path directory);
  static std::filesystem::path EventLogFile();

  // Static, so an event sent before the services have started is not lost.
  static void SendDesignEvent(const std::string& eventPrefix, const std::string& eventName);
};

}  // namespace game
