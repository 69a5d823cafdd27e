#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/levels/LevelFixture.h"
#include "game/services/EventManager.h"
#include "game/tutorial/TutorialEventHandler.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialUIManager.h"

namespace tutorialtest {

// The level fixture's gameplay scene with a tutorial hub, text box and manager, the manager's
// object off until the level manager switches it on.
class TutorialFixture : public leveltest::LevelFixture {
 protected:
  TutorialFixture() {
    game::PreferenceManager::SetCurrentLeveldummy(1);
    game::EventManager::OnDesignEvent = [this](const std::string& name) {
      if (name.rfind("Gameplay:Tutorial", 0) == 0) design.push_back(name);
    };
    events = world.CreateObject("TutorialHub")->AddComponent<game::TutorialEventHandler>();
    auto* box = world.CreateObject("TutorialText");
    text = box->AddComponent<engine::Text>();
    ui = box->AddComponent<game::TutorialUIManager>();
    ui->TutorialText = text;
    auto* o = world.CreateObject("Tutorial");
    o->SetActive(false);
    manager = o->AddComponent<game::TutorialManager>();
    manager->TutorialUI = ui;
    manager->TutorialEvents = events;
  }
  ~TutorialFixture() override { game::EventManager::OnDesignEvent = nullptr; }

  // A step that shows `description` and ends on the event `binding` binds ("BindFlyAway"),
  // unbinding it at its end unless told not to.
  game::TutorialStep Step(const std::string& description, const std::string& binding = "",
                          bool unbind = true) {
    game::TutorialStep step;
    step.StepDescription = description;
    step.StepEndingDescription = description + " done";
    if (!binding.empty()) {
      EXPECT_TRUE(step.EOnStepStart.AddPersistent(manager, binding, true));
      if (unbind) {
        EXPECT_TRUE(step.EOnStepEnd.AddPersistent(manager, binding, false));
      }
    }
    return step;
  }

  // Starts the level at `index` over `levels` (one template per index up to it).
  game::LevelManager* Play(const std::string& level, int index) {
    std::vector<std::string> levels(static_cast<size_t>(index) + 1, level);
    auto* m = MakeManager(levels, index);
    m->tutorialManager = manager;
    m->StartLevel();
    return m;
  }

  int DesignCount(const std::string& name) const {
    return static_cast<int>(std::count(design.begin(), design.end(), name));
  }

  game::TutorialEventHandler* events = nullptr;
  engine::Text* text = nullptr;
  game::TutorialUIManager* ui = nullptr;
  game::TutorialManager* manager = nullptr;
  std::vector<std::string> design;
};

}  // namespace tutorialtest
