/*
 * Builds a UiManager from bare objects on top of a running level, so that tests can drive it
 * without the shipped scene. Three tables pair the manager's reference fields with object names,
 * and the constructor walks them to create each object and store it in its field. Two hooks
 * collect what the manager reports: analytics names go to events and recorder rows to runLog,
 * which Sent and Logged then search. A test normally calls Play first and then works on ui
 * directly.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/automation/RecorderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/levels/LevelFixture.h"
#include "game/services/EventManager.h"
#include "game/ui/ResourceManager.h"
#include "game/ui/panels/UiManager.h"

namespace panelstest {

// A pointer to member names a field without naming an instance, so the tables can be constants and
// are applied later with ui->*field.
template <class T>
using Field = engine::Ref<T> game::UiManager::*;
struct PanelField {
  Field<engine::GameObject> field;
  const char* name;
  bool shown = false;
};

// The objects the manager shows, hides and writes, by the field that holds each (panels with
// whether they start shown).
inline constexpr PanelField kPanels[] = {
    {&game::UiManager::CompletePanel, "CompletePanel"},
    {&game::UiManager::FailPanel, "FailPanel"},
    {&game::UiManager::PausePanel, "PausePanel"},
    {&game::UiManager::TimeOutPanel, "TimeOutPanel"},
    {&game::UiManager::FakeLoadingPanel, "FakeLoading"},
    {&game::UiManager::TaskPanel, "TaskPanel"},
    {&game::UiManager::CompleteText, "CompleteText"},
    {&game::UiManager::WinObjPanel, "WinObjPanel", true},
    {&game::UiManager::DoubleReward_Button, "DoubleReward", true},
    {&game::UiManager::ClaimSkin_Button, "ClaimSkin"},
    {&game::UiManager::BloodBar, "BloodBar"},
    {&game::UiManager::TaskButton, "TaskButton"},
    {&game::UiManager::MainObjectiveContainer, "MainObjectiveContainer"},
};
inline constexpr std::pair<Field<engine::Text>, const char*> kTexts[] = {
    {&game::UiManager::WinCoinsText, "WinCoins"},
    {&game::UiManager::DoubleRewardCoinsText, "DoubleCoins"},
    {&game::UiManager::SKinFillPercentage, "SkinPercent"},
    {&game::UiManager::MainObjective, "MainObjective"},
};
inline constexpr std::pair<Field<engine::Image>, const char*> kImages[] = {
    {&game::UiManager::SkinOutline, "SkinOutline"},
    {&game::UiManager::SkinFill, "SkinFill"},
};

// A level in play with the result panels over it: every panel, button and text the panels
// write, the coin wallet, and what they tell the analytics and the run log.
class PanelsFixture : public leveltest::LevelFixture {
 protected:
  PanelsFixture() {
    // This is a static setting that tests change, so it is set here and put back in the
    // destructor.
    game::Constants::AutoIadDuration = 30;
    game::EventManager::OnDesignEvent = [this](const std::string& name) { events.push_back(name); };
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          // A row is the event's name, a space and its arguments as JSON, so a prefix may reach
          // into the arguments.
          if (e.kind == "panels" || e.kind == "ads") runLog.push_back(e.name + " " + e.args.dump());
        });
    wallet = world.CreateObject("Wallet")->AddComponent<game::ResourceManager>();
    auto* o = world.CreateObject("UiManager");
    // The manager's object stays off until every reference and list is filled, so that it does not
    // come alive with empty fields.
    o->SetActive(false);
    ui = o->AddComponent<game::UiManager>();
    for (const auto& [field, name, shown] : kPanels) ui->*field = Panel(name, shown);
    for (const auto& [field, name] : kTexts) ui->*field = TextNamed(name);
    for (const auto& [field, name] : kImages) ui->*field = ImageNamed(name);
    // The order matters to the skin tests: index 0 is Red and index 1 is Green.
    for (const char* name : {"Red", "Green"}) ui->SkinSprites.push_back({name, nullptr, nullptr});
    // The three lists run in parallel: index i in each belongs to the same task line. Four entries
    // make 3 the last valid index.
    for (int i = 0; i < 4; ++i) {
      auto* line = &ImageNamed("TaskLine")->GetGameObject();
      line->SetActive(false);
      ui->TaskImages.push_back(line);
      ui->TikImages.push_back(Panel("Tick"));
      ui->TaskText.push_back(TextNamed("TaskText"));
    }
    o->SetActive(true);
    world.RunFrame(0.02);
  }
  ~PanelsFixture() override {
    // The hook's lambda holds this fixture's address, so it must be gone before the fixture is.
    game::EventManager::OnDesignEvent = nullptr;
    game::Constants::AutoIadDuration = 30;
  }

  // A level in play, past the tutorial levels.
  void Play(game::LevelType type = game::LevelType::Sequence) {
    // Any type other than Task gets the sequence level, Tutorial included.
    Start({type == game::LevelType::Task ? "TaskBox.json" : "SequenceBox.json"}, 0);
    gameManager->CurrentLevel = 4;
  }

  engine::GameObject* Panel(const char* name, bool active = false) {
    auto* o = world.CreateObject(name);
    o->SetActive(active);
    return o;
  }
  engine::Text* TextNamed(const char* name) {
    return world.CreateObject(name)->AddComponent<engine::Text>();
  }
  engine::Image* ImageNamed(const char* name) {
    return world.CreateObject(name)->AddComponent<engine::Image>();
  }

  // rfind with position 0 can match only at the very start, so a name that turns up later in a row
  // is not counted.
  int Logged(const std::string& prefix) const {
    int n = 0;
    for (auto& line : runLog) n += line.rfind(prefix, 0) == 0;
    return n;
  }
  // Compares whole names, and tells only whether an event was sent, not how often.
  bool Sent(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  float TimeScale() { return world.GetTime().TimeScale(); }

  game::ResourceManager* wallet = nullptr;
  game::UiManager* ui = nullptr;
  std::vector<std::string> events;
  std::vector<std::string> runLog;
};

}  // namespace panelstest
