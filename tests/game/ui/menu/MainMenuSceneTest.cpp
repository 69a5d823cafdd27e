/*
 * Loads the MainMenu scene into a new world with an in-memory preference store, then checks its
 * button wiring, layout, key focus and consent form. The fixture's constructor does the loading,
 * so each test starts on a menu that is two frames old. Input goes in as a tapped button plus one
 * frame. Results are read back from the active focus group, the preferences, the captured log and
 * the recorder's events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PreferenceManager.h"
#include "game/services/UMPConsentManager.h"
#include "kit/consent/ConsentForm.h"
#include "support/LogCapture.h"

namespace {

using game::PreferenceManager;

// The shipped main menu on fresh preferences.
class MenuScene : public ::testing::Test {
 protected:
  // The store goes in before the scene is loaded, so whatever reads preferences through
  // PreferenceManager during loading finds this test's empty store.
  MenuScene() {
    PreferenceManager::UseStore(&store);
    world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
    world.GetSystem<engine::SceneManager>().LoadScene("MainMenu");
    world.RunFrame(0.02);
    world.RunFrame(0.02);
  }
  // A destructor's body runs before the members are destroyed, so PreferenceManager is pointed
  // away from the store while the store still exists.
  ~MenuScene() override { PreferenceManager::UseStore(nullptr); }

  std::vector<engine::Button*> Buttons() {
    std::vector<engine::Button*> out;
    for (auto* b : world.FindObjectsOfType<engine::Button>()) {
      if (b->IsInteractable()) out.push_back(b);
    }
    return out;
  }
  // The settings panel, switched off or not.
  engine::GameObject* Settings() {
    // The panel is looked up through its parent's transform; a missing canvas or panel gives null.
    engine::GameObject* canvas = world.Find("MenuCanvas");
    engine::Transform* panel = canvas ? canvas->GetTransform().Find("SettingsPanel") : nullptr;
    return panel ? &panel->GetGameObject() : nullptr;
  }
  // Both conditions matter: the group must have a highlight assigned, and that object's own switch
  // must be on. The menu group must exist, as it is used without a null check.
  bool MenuHighlightShown() {
    auto* group = world.Find("MenuCanvas/Main")->GetComponent<engine::FocusGroup>();
    return group->highlight && group->highlight->GetGameObject().ActiveSelf();
  }
  engine::FocusNavigation& Focus() { return world.GetSystem<engine::FocusNavigation>(); }
  std::string Focused() {
    engine::FocusGroup* group = Focus().Active();
    engine::Button* b = group ? group->Focused() : nullptr;
    return b ? b->GetGameObject().Name() : "";
  }
  // The frame after the tap is what lets the systems act on it, so callers can check the outcome
  // at once.
  void Tap(const char* name) {
    world.GetSystem<engine::InputSystem>().TapButton(name);
    world.RunFrame(0.02);
  }
  // Moves the focus on until it reaches the named button; false when it never does.
  bool FocusOn(const std::string& name) {
    // The name is checked before each tap, so a button already in focus costs none. The limit of
    // 12 turns an unreachable button into a false result instead of an endless loop.
    for (int i = 0; i < 12 && Focused() != name; ++i) Tap(engine::FocusNavigation::kNext);
    return Focused() == name;
  }

  // The world has to be declared before the log capture and the store, because both are built from
  // its log.
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  testing_support::LogCapture log{world.GetLog()};
  engine::PreferenceStore store{engine::PreferenceStore::InMemory{}, world.GetLog()};
};

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one ending
// at x = 100 and one starting at 100 fail the test 100 < 100.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

TEST_F(MenuScene, LoadsCleanlyAndEveryButtonCallsAMethod) {
  // The capture was set up before the constructor's body ran, so this covers everything logged
  // while the scene loaded.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
  for (const std::string& w : log.Lines(engine::LogLevel::Warning)) {
    // The house's navigation cache has no directory outside the app.
    if (w.find("NavMeshSurface") == std::string::npos) ADD_FAILURE() << w;
  }
  Settings()->SetActive(true);
  for (engine::Button* b : world.FindObjectsOfType<engine::Button>()) {
    // Without this check a button with no calls would pass, since the loop below would have
    // nothing to look at.
    ASSERT_FALSE(b->onClick.Persistent().empty()) << b->Name();
    for (const auto& call : b->onClick.Persistent()) {
      EXPECT_NE(call.resolved, nullptr) << b->Name() << " " << call.method;
    }
  }
}

// At both sizes every button lies on the screen and none covers another, the panel's too.
TEST_F(MenuScene, ButtonsFitTheScreenWithoutOverlapAtBothSizes) {
  // The second size is exactly half the first, so both are 16:9 and only the scale differs.
  for (engine::Vec2 screen : {engine::Vec2{1280, 720}, engine::Vec2{640, 360}}) {
    world.GetSystem<engine::RenderSystem>().SetScreenSize(static_cast<int>(screen.x),
                                                          static_cast<int>(screen.y));
    for (bool settings : {false, true}) {
      Settings()->SetActive(settings);
      std::vector<engine::Button*> buttons = Buttons();
      if (settings) {
        // With the panel open, only buttons belonging to the panel's own focus group are kept.
        // Menu buttons lying beneath it would otherwise be compared with the panel's.
        std::erase_if(buttons, [&](engine::Button* b) {
          return b->GetGameObject().GetComponentInParent<engine::FocusGroup>() !=
                 Settings()->GetComponent<engine::FocusGroup>();
        });
      }
      // Guards against passing on an empty or nearly empty list.
      ASSERT_GE(buttons.size(), 6u);
      for (size_t i = 0; i < buttons.size(); ++i) {
        engine::Rect r =
            buttons[i]->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.Max().x <= screen.x && r.Max().y <= screen.y)
            << buttons[i]->Name() << " leaves the " << screen.x << "x" << screen.y << " screen";
        // Starting at i + 1 compares each pair once: six buttons give 15 comparisons.
        for (size_t j = i + 1; j < buttons.size(); ++j) {
          engine::Rect o =
              buttons[j]->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
          EXPECT_FALSE(Overlap(r, o)) << buttons[i]->Name() << " and " << buttons[j]->Name();
        }
      }
    }
  }
}

TEST_F(MenuScene, KeysOpenTheSettingsSwitchMusicAndEscapeCloses) {
  EXPECT_EQ(Focused(), "Play") << "play has the focus first";
  EXPECT_TRUE(MenuHighlightShown()) << "and shows it";
  ASSERT_TRUE(FocusOn("Settings"));
  Tap(engine::FocusNavigation::kSubmit);
  engine::GameObject* panel = Settings();
  ASSERT_TRUE(panel->ActiveSelf());
  EXPECT_FALSE(MenuHighlightShown()) << "one highlight at a time";
  EXPECT_EQ(Focused(), "Music");
  Tap(engine::FocusNavigation::kSubmit);
  EXPECT_FALSE(PreferenceManager::IsMusicEnabled());
  Tap(engine::FocusNavigation::kBack);
  EXPECT_FALSE(panel->ActiveSelf());
  // Focused() asks whichever group is active. Closing the panel makes that the menu's group again,
  // which still remembers the button that opened the panel.
  EXPECT_EQ(Focused(), "Settings") << "the menu's focus stays where it was";
  EXPECT_FALSE(PreferenceManager::IsMusicEnabled());
}

// The consent form drawn over the menu takes the keys: the tap that answers it presses nothing
// beneath, also when the form comes back after a withdrawal chosen with the keys.
TEST_F(MenuScene, WhileTheConsentFormIsUpTheKeysAnswerItAndPressNothingBeneath) {
  int withdrawals = 0, answers = 0;
  world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
      [&](const engine::RecordedEvent& e) {
        // A matching event adds true, which counts as 1; others add 0.
        withdrawals += e.kind == "menu" && e.name == "withdraw-consent";
        answers += e.kind == "consent" && e.name == "answered";
      });
  // The callback is static and outlives a single test, so it is cleared here and again at the end
  // to keep handlers from carrying over.
  game::UMPConsentManager::consentCallback.Clear();
  world.CreateObject("Consent")->AddComponent<game::UMPConsentManager>();
  kit::ConsentForm& form = world.GetSystem<kit::ConsentForm>();
  // Waits at most 30 frames of 0.02 s, that is 0.6 s of game time, and stops as soon as the form
  // shows.
  auto waitForForm = [&] {
    for (int i = 0; i < 30 && !form.IsShowing(); ++i) world.RunFrame(0.02);
    return form.IsShowing();
  };
  ASSERT_TRUE(waitForForm()) << "a fresh install is asked";
  Tap(engine::FocusNavigation::kSubmit);
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(form.IsShowing());
  EXPECT_FALSE(log.Contains("no GameManager")) << "play, focused beneath the form, was pressed";

  ASSERT_TRUE(FocusOn("Settings"));
  Tap(engine::FocusNavigation::kSubmit);
  ASSERT_TRUE(FocusOn("Consent"));
  Tap(engine::FocusNavigation::kSubmit);
  EXPECT_EQ(withdrawals, 1);
  ASSERT_TRUE(waitForForm()) << "withdrawn: asked again";
  Tap(engine::FocusNavigation::kSubmit);
  EXPECT_EQ(answers, 2);
  // The menu's focus is still on the Consent button under the form, so a submit that leaked
  // through would raise this count to 2.
  EXPECT_EQ(withdrawals, 1) << "the answer did not withdraw again";
  game::UMPConsentManager::consentCallback.Clear();
}

}  // namespace
