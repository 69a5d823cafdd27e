#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/FocusNavigation.h"

using namespace engine;

namespace {

// A menu of three buttons (A, B, C) in a row with a highlight, and a log of what was pressed.
class Focus : public UiTest {
 protected:
  std::vector<std::string> pressed;
  FocusGroup* menu = nullptr;
  Button* a = nullptr;
  Button* b = nullptr;
  Button* c = nullptr;
  RectTransform* ring = nullptr;

  void SetUp() override {
    UiTest::SetUp();
    GameObject* panel = Element("menu", canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
    a = ButtonAt("A", panel, {200, 300});
    b = ButtonAt("B", panel, {400, 300});
    c = ButtonAt("C", panel, {600, 300});
    ring = Element("ring", panel, {})->GetComponent<RectTransform>();
    ring->GetGameObject().AddComponent<Image>()->raycastTarget = false;
    menu = panel->AddComponent<FocusGroup>();
    menu->highlight = ring;
    menu->padding = 5;
  }

  Button* ButtonAt(const std::string& name, GameObject* parent, Vec2 center) {
    Image* face = ImageAt(name, parent, center, {100, 60});
    auto* button = face->GetGameObject().AddComponent<Button>();
    button->onClick.AddListener([this, name] { pressed.push_back(name); });
    return button;
  }

  InputSystem& Input() { return world.GetSystem<InputSystem>(); }
  void Tap(const char* name) {
    Input().TapButton(name);
    world.RunFrame(0.02);
  }
};

TEST_F(Focus, KeysWalkTheButtonsInOrderWrapRoundAndPressTheFocusedOne) {
  world.RunFrame(0.02);
  EXPECT_EQ(menu->Focused(), a) << "the first button has the focus at first";
  Tap(FocusNavigation::kSubmit);
  Tap(FocusNavigation::kNext);
  Tap(FocusNavigation::kNext);
  Tap(FocusNavigation::kSubmit);
  Tap(FocusNavigation::kNext);  // past the last: back to the first
  Tap(FocusNavigation::kSubmit);
  Tap(FocusNavigation::kPrevious);  // before the first: the last
  Tap(FocusNavigation::kSubmit);
  EXPECT_EQ(pressed, (std::vector<std::string>{"A", "C", "A", "C"}));
}

TEST_F(Focus, SkipsButtonsThatCannotBeUsedAndKeepsItsPlaceWhenOneComesBack) {
  b->interactable = false;
  world.RunFrame(0.02);
  Tap(FocusNavigation::kNext);
  EXPECT_EQ(menu->Focused(), c) << "B is skipped";
  c->GetGameObject().SetActive(false);
  EXPECT_EQ(menu->Focused(), a) << "the focused button went away: the first has it";
  b->interactable = true;
  c->GetGameObject().SetActive(true);
  Tap(FocusNavigation::kNext);
  EXPECT_EQ(menu->Focused(), b);
  menu->buttons = {c, a};  // an explicit order wins over the hierarchy's
  Tap(FocusNavigation::kNext);
  Tap(FocusNavigation::kSubmit);
  EXPECT_EQ(pressed, (std::vector<std::string>{"A"}));
}

TEST_F(Focus, TheHighlightSitsOverTheFocusedButtonWhichGrows) {
  Tap(FocusNavigation::kNext);
  ASSERT_TRUE(ring->GetGameObject().ActiveSelf());
  Rect around = ring->ScreenRect();
  EXPECT_NEAR(around.Center().x, 400, 0.01f);
  EXPECT_NEAR(around.Center().y, 300, 0.01f);
  float grown = menu->focusScale;
  EXPECT_NEAR(around.size.x, 100 * grown + 10, 0.01f);
  EXPECT_NEAR(around.size.y, 60 * grown + 10, 0.01f);
  EXPECT_NEAR(b->GetTransform().LocalScale().x, grown, 1e-5f);
  Tap(FocusNavigation::kNext);
  EXPECT_NEAR(b->GetTransform().LocalScale().x, 1, 1e-5f) << "it shrinks back when left";
  EXPECT_NEAR(c->GetTransform().LocalScale().x, grown, 1e-5f);
  menu->SetEnabled(false);
  EXPECT_FALSE(ring->GetGameObject().ActiveSelf());
  EXPECT_NEAR(c->GetTransform().LocalScale().x, 1, 1e-5f);
}

TEST_F(Focus, TheFocusFollowsThePointerOverTheGroupsButtons) {
  world.RunFrame(0.02);
  Ui().PointerMove(0, {600, 300});  // over C
  EXPECT_EQ(menu->Focused(), c);
  Ui().PointerMove(0, {400, 500});  // over nothing: the focus stays
  EXPECT_EQ(menu->Focused(), c);
  b->interactable = false;
  Ui().PointerMove(0, {400, 300});  // over B, which cannot be used
  EXPECT_EQ(menu->Focused(), c);
  Tap(FocusNavigation::kPrevious);
  EXPECT_EQ(menu->Focused(), a) << "keys go on from where the pointer left the focus";
}

// A panel opened over the menu takes the keys, its back key closes it, and the menu gets the
// keys back with its focus where it was.
TEST_F(Focus, TheLastGroupSwitchedOnHasTheKeysAndBackClosesIt) {
  GameObject* panel = Element("panel", canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
  panel->SetActive(false);
  Button* ok = ButtonAt("OK", panel, {400, 450});
  auto* dialog = panel->AddComponent<FocusGroup>();
  dialog->onBack.AddListener([panel] { panel->SetActive(false); });
  world.RunFrame(0.02);
  Tap(FocusNavigation::kNext);  // the menu's focus: B

  panel->SetActive(true);
  EXPECT_EQ(world.GetSystem<FocusNavigation>().Active(), dialog);
  Tap(FocusNavigation::kNext);  // one button: stays on OK
  Tap(FocusNavigation::kSubmit);
  EXPECT_EQ(dialog->Focused(), ok);
  Tap(FocusNavigation::kBack);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(world.GetSystem<FocusNavigation>().Active(), menu);
  Tap(FocusNavigation::kSubmit);
  EXPECT_EQ(pressed, (std::vector<std::string>{"OK", "B"}));
}

// Buttons of a panel with its own group below the menu's object belong to the panel only.
TEST_F(Focus, ANestedGroupsButtonsAreItsOwn) {
  GameObject* nested = Element("nested", &menu->GetGameObject(), {});
  Button* inner = ButtonAt("Inner", nested, {400, 100});
  nested->AddComponent<FocusGroup>();
  nested->SetActive(false);
  std::vector<Button*> expected{a, b, c};
  EXPECT_EQ(menu->Candidates(), expected);
  nested->SetActive(true);
  EXPECT_EQ(menu->Candidates(), expected);
  EXPECT_EQ(nested->GetComponent<FocusGroup>()->Candidates(), std::vector<Button*>{inner});
}

// Whatever covers the focused button (an overlay on a canvas above) takes the keys from it, as
// it would take a pointer.
TEST_F(Focus, KeysDoNothingWhileSomethingCoversTheFocusedButton) {
  GameObject* overlay = world.CreateObject("overlay");
  overlay->AddComponent<Canvas>()->sortingOrder = 100;
  ImageAt("cover", overlay, {400, 300}, {800, 600});
  world.RunFrame(0.02);
  Tap(FocusNavigation::kSubmit);
  Tap(FocusNavigation::kNext);
  EXPECT_TRUE(pressed.empty());
  EXPECT_EQ(menu->Focused(), a);
  EXPECT_FALSE(ring->GetGameObject().ActiveSelf()) << "no highlight under a cover";
  overlay->SetActive(false);
  Tap(FocusNavigation::kSubmit);
  EXPECT_EQ(pressed, std::vector<std::string>{"A"});
}

// Escape is both the pause key and the back key: the panel that the pause key opens must not
// take the same press as its back key and close at once.
TEST_F(Focus, APanelOpenedByAKeyTakesKeysFromTheNextPressOn) {
  GameObject* panel = Element("panel", canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
  ButtonAt("Resume", panel, {400, 450});
  auto* pause = panel->AddComponent<FocusGroup>();
  pause->onBack.AddListener([panel] { panel->SetActive(false); });
  panel->SetActive(false);
  world.RunFrame(0.02);
  Input().Events().Add(*panel, [panel](const InputEvent& e) {
    if (e.name == "Pause" && e.kind == InputEventKind::Tap) panel->SetActive(true);
  });

  Input().TapButton("Pause");
  Tap(FocusNavigation::kBack);  // one key, two names, one frame
  EXPECT_TRUE(panel->ActiveSelf()) << "the opening press also closed it";
  Tap(FocusNavigation::kBack);
  EXPECT_FALSE(panel->ActiveSelf()) << "the next press is the panel's";

  // Opened by a key during the frame (a menu button's press), the panel has the next frame's.
  a->onClick.AddListener([panel] { panel->SetActive(true); });
  Tap(FocusNavigation::kSubmit);
  ASSERT_TRUE(panel->ActiveSelf());
  Tap(FocusNavigation::kBack);
  EXPECT_FALSE(panel->ActiveSelf());
}

// WASD and the left stick feed "Move": a push steps the focus once, whichever way, and the
// axis must come back to the centre before it steps again.
TEST_F(Focus, APushOfTheMoveAxisStepsTheFocusOnce) {
  world.RunFrame(0.02);
  auto push = [&](Vec2 axis, int frames = 1) {
    Input().SetAxis(FocusNavigation::kStepAxis, axis);
    for (int i = 0; i < frames; ++i) world.RunFrame(0.02);
  };
  struct Case {
    Vec2 axis;
    Button* expected;
    const char* what;
  };
  std::vector<Case> cases = {
      {{0, -1}, b, "down: on"},
      {{1, 0.2f}, c, "right: on"},
      {{0, 1}, b, "up: back"},
      {{-0.9f, 0.3f}, a, "left: back"},
      {{0, 0.4f}, a, "too small a push"},
      {{0.7f, -0.8f}, b, "mostly down"},
  };
  for (const Case& k : cases) {
    push(k.axis, 5);  // held: one step only
    EXPECT_EQ(menu->Focused(), k.expected) << k.what;
    push({0, 0});
  }
  push({0, -1});
  push({0, -0.4f});  // eased off, but not back to the centre
  push({0, -1});
  EXPECT_EQ(menu->Focused(), c) << "one step for a push that never came back";

  // A stick already pushed when a panel comes up does not walk it.
  GameObject* panel = Element("panel", canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
  Button* first = ButtonAt("First", panel, {300, 450});
  ButtonAt("Second", panel, {500, 450});
  panel->SetActive(false);
  auto* dialog = panel->AddComponent<FocusGroup>();
  world.RunFrame(0.02);
  panel->SetActive(true);
  push({0, -1}, 3);
  EXPECT_EQ(dialog->Focused(), first);
}

}  // namespace
