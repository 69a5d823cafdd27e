#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEventHandler.h"
#include "game/ui/panels/UiManager.h"
#include "support/ShippedGameWorld.h"

namespace {

using engine::FocusNavigation;

// The shipped mosquito level with its result and pause panels, played by keys and pad.
class PanelFocus : public testing_support::ShippedGameWorld {
 public:  // the panel table's openers drive it
  using ShippedGameWorld::Run;

  PanelFocus() : ShippedGameWorld("nav-panel-focus") {
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          if (e.kind == "panels") rows.push_back(e.name + " " + e.args.dump());
        });
    world.GetSystem<engine::SceneManager>().LoadScene("MosquitoLevel");
    Run(2.5);
    ui = game::UiManager::instance.Get();
  }

  engine::InputSystem& Input() { return world.GetSystem<engine::InputSystem>(); }
  void Frame() { world.RunFrame(kFrame); }
  void Tap(const char* name) {
    Input().TapButton(name);
    Frame();
  }
  // Escape: the pause key and the back key in one press.
  void Escape() {
    Input().TapButton("Pause");
    Tap(FocusNavigation::kBack);
  }
  engine::FocusGroup* Group() { return world.GetSystem<FocusNavigation>().Active(); }
  std::string GroupPanel() { return Group() ? Group()->GetGameObject().Name() : ""; }
  std::string Focused() {
    engine::Button* b = Group() ? Group()->Focused() : nullptr;
    return b ? b->GetGameObject().Name() : "";
  }
  int Rows(const std::string& prefix) const {
    return static_cast<int>(std::count_if(
        rows.begin(), rows.end(), [&](const std::string& r) { return r.rfind(prefix, 0) == 0; }));
  }

  game::UiManager* ui = nullptr;
  std::vector<std::string> rows;
};

struct PanelCase {
  const char* panel;
  std::function<void(PanelFocus&)> open;
  const char* mainButton;
  bool backCloses;
  const char* pressRow;  // what pressing the main button by key logs
};

void Complete(PanelFocus& t) {
  t.ui->LevelComplete();
  t.Run(2.6);
}
void Fail(PanelFocus& t) {
  t.ui->LevelFail(0.1f);
  t.Run(1);
}
void TimeOut(PanelFocus& t) {
  game::GameEventHandler::Instance->TimerEnded();
  t.Run(0.5);
}
void Pause(PanelFocus& t) {
  t.Escape();
  t.Run(0.5);
}

class EachPanel : public PanelFocus, public ::testing::WithParamInterface<PanelCase> {};

// Each panel comes up with the keys on its main button under the highlight; Escape resumes
// from the pause and leaves the other panels up; Return presses the main button.
TEST_P(EachPanel, OpensOnItsMainButtonWhichTheKeysPress) {
  const PanelCase& c = GetParam();
  ASSERT_TRUE(ui);
  c.open(*this);
  ASSERT_EQ(GroupPanel(), c.panel);
  EXPECT_EQ(Focused(), c.mainButton);
  EXPECT_EQ(Rows("focus"), 1) << "one focus row as the panel opens";
  engine::RectTransform* ring = Group()->highlight.Get();
  ASSERT_TRUE(ring && ring->GetGameObject().ActiveSelf()) << "no highlight";
  auto* face = Group()->Focused()->GetGameObject().GetComponent<engine::RectTransform>();
  EXPECT_NEAR(ring->ScreenRect().Center().x, face->ScreenRect().Center().x, 1);
  EXPECT_NEAR(ring->ScreenRect().Center().y, face->ScreenRect().Center().y, 1);
  engine::GameObject* panel = &Group()->GetGameObject();

  Escape();
  Run(0.2);
  EXPECT_EQ(panel->ActiveSelf(), !c.backCloses);
  if (c.backCloses) {
    EXPECT_EQ(world.GetTime().TimeScale(), 1);
    c.open(*this);
    ASSERT_EQ(GroupPanel(), c.panel);
  }
  EXPECT_EQ(Rows("next-level") + Rows("restart") + Rows("home"), 0) << "back left the level";

  int before = Rows(c.pressRow);
  Tap(FocusNavigation::kSubmit);
  EXPECT_EQ(Rows(c.pressRow), before + 1) << c.pressRow;
}

INSTANTIATE_TEST_SUITE_P(
    ResultAndPause, EachPanel,
    ::testing::Values(PanelCase{"CompletePanel", Complete, "Next", false, "next-level"},
                      PanelCase{"FailPanel", Fail, "Restart", false, "restart"},
                      PanelCase{"TimeOutPanel", TimeOut, "Revive", false, "revived"},
                      PanelCase{"PausePanel", Pause, "Resume", true, "hidden"}),
    [](const auto& info) { return std::string(info.param.panel); });

// Arrows, d-pad and stick walk the completion panel's buttons, each move logged; pad A
// presses the focused button only, not also the next-level button on its release.
TEST_F(PanelFocus, TheKeysWalkTheCompletionPanelAndPressOnlyTheFocusedButton) {
  Complete(*this);
  ASSERT_EQ(Focused(), "Next");
  Tap(FocusNavigation::kNext);
  EXPECT_EQ(Focused(), "Home");
  Tap(FocusNavigation::kNext);
  EXPECT_EQ(Focused(), "DoubleReward") << "past the last: the first";
  engine::GameObject* mosquito = world.Find("Player/Mosquito");
  ASSERT_TRUE(mosquito);
  engine::Vec3 at = mosquito->GetTransform().Position();
  Input().SetAxis(FocusNavigation::kStepAxis, {0, -1});  // stick down
  Run(0.5);
  Input().SetAxis(FocusNavigation::kStepAxis, {0, 0});
  Frame();
  EXPECT_EQ(Focused(), "Next");
  EXPECT_LT(glm::distance(mosquito->GetTransform().Position(), at), 0.01f)
      << "the stick also flew the mosquito behind the panel";
  Tap(FocusNavigation::kPrevious);
  EXPECT_EQ(Focused(), "DoubleReward");
  EXPECT_EQ(Rows("focus"), 5);
  EXPECT_NE(
      std::find(rows.begin(), rows.end(), R"(focus {"button":"Home","panel":"CompletePanel"})"),
      rows.end());

  Input().PressButton("Suck");  // pad A is both, on the double reward
  Tap(FocusNavigation::kSubmit);
  Input().ReleaseButton("Suck");
  Run(0.2);
  EXPECT_EQ(Rows(R"(coins-paid {"coins":200,"doubled":true})"), 1);
  EXPECT_EQ(Rows("next-level"), 0);
}

// The pause key opens the pause panel and closes it from anywhere on it; reopened, the panel
// is on Resume again; pad B resumes too.
TEST_F(PanelFocus, ThePauseKeyAndPadOpenAndCloseThePausePanel) {
  engine::GameObject* pause = ui->PausePanel.Get();
  Tap("Pause");  // pad Start
  ASSERT_TRUE(pause->ActiveSelf());
  EXPECT_EQ(world.GetTime().TimeScale(), 0);
  Tap(FocusNavigation::kNext);
  Tap(FocusNavigation::kNext);
  ASSERT_EQ(Focused(), "Home");
  Tap("Pause");
  EXPECT_FALSE(pause->ActiveSelf()) << "Start resumes";
  EXPECT_EQ(world.GetTime().TimeScale(), 1);
  Escape();
  ASSERT_TRUE(pause->ActiveSelf());
  EXPECT_EQ(Focused(), "Resume");
  Escape();
  EXPECT_FALSE(pause->ActiveSelf()) << "Escape resumes";
  Tap("Pause");
  Tap(FocusNavigation::kBack);  // pad B
  EXPECT_FALSE(pause->ActiveSelf());
  Tap("Pause");
  EXPECT_TRUE(pause->ActiveSelf()) << "a press in the very next frame pauses again";
  EXPECT_EQ(Rows("home") + Rows("restart"), 0);
}

}  // namespace
