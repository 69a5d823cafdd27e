/*
 * Checks which graphic a screen point finds, and what buttons and pointer handlers make of the
 * presses that land there. The first tests ask RaycastTopmost directly; the later ones send
 * pointer calls to Ui() or named buttons to InputSystem and compare the events with an expected
 * list, where order and number both count. Pointer calls show their result at once, while named
 * buttons are followed by a RunFrame before the check. Cases in a loop share one button, so each
 * must leave it released for the next.
 */
#include "UiTestSupport.h"
#include "engine/input/InputSystem.h"

using namespace engine;

TEST_F(UiTest, TopmostTargetFollowsCanvasOrderHierarchyAndState) {
  // Both images are centred on (200, 200): the back one covers 100 to 300 on each axis, the front
  // one 150 to 250. So (120, 120) is inside the back one only, and (500, 500) is outside both.
  Image* back = ImageAt("back", canvasObject, {200, 200}, {200, 200});
  Image* front = ImageAt("front", canvasObject, {200, 200}, {100, 100});
  EXPECT_EQ(Ui().RaycastTopmost({200, 200}), front);  // later sibling on top
  EXPECT_EQ(Ui().RaycastTopmost({120, 120}), back);   // only the big one reaches here
  EXPECT_EQ(Ui().RaycastTopmost({500, 500}), nullptr);

  // A canvas made earlier but sorted higher draws, and catches, over this one.
  GameObject* overlayObject = world.CreateObject("overlay");
  // Being first among its siblings would put this canvas underneath if hierarchy alone decided, so
  // only sortingOrder can explain the overlay being hit.
  overlayObject->GetTransform().SetAsFirstSibling();
  overlayObject->AddComponent<Canvas>()->sortingOrder = 5;
  Image* overlay = ImageAt("overlay image", overlayObject, {200, 200}, {20, 20});
  EXPECT_EQ(Ui().RaycastTopmost({200, 200}), overlay);

  struct Step {
    const char* what;
    std::function<void()> change;
    Graphic* expected;
  };
  // The steps add up, each acting on the state the last one left, so their order matters. The
  // overlay stays out of the way from the first step on, which is why the last one finds nothing
  // at all once the main canvas is off.
  const Step steps[] = {
      {"overlay not a raycast target", [&] { overlay->raycastTarget = false; }, front},
      {"front disabled", [&] { front->SetEnabled(false); }, back},
      {"front back on", [&] { front->SetEnabled(true); }, front},
      {"front's object inactive", [&] { front->GetGameObject().SetActive(false); }, back},
      {"canvas disabled", [&] { canvas->SetEnabled(false); }, nullptr},
  };
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(Ui().RaycastTopmost({200, 200}), s.expected) << s.what;
  }
}

TEST_F(UiTest, GroupsThatDoNotBlockLetPointersThrough) {
  Image* below = ImageAt("below", canvasObject, {200, 200});
  GameObject* panel = Element("panel", canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
  auto* group = panel->AddComponent<CanvasGroup>();
  Image* above = ImageAt("above", panel, {200, 200});
  EXPECT_EQ(Ui().RaycastTopmost({200, 200}), above);
  // The flag is on the panel, not on the image, so it has to reach the graphics below the group.
  // The pointer then goes through to the image behind instead of finding nothing.
  group->blocksRaycasts = false;
  EXPECT_EQ(Ui().RaycastTopmost({200, 200}), below);
  group->SetEnabled(false);  // a disabled group has no effect
  EXPECT_EQ(Ui().RaycastTopmost({200, 200}), above);
}

TEST_F(UiTest, RotatedElementsAreHitExactly) {
  Image* diamond = ImageAt("diamond", canvasObject, {400, 300}, {100, 100});
  diamond->GetTransform().SetLocalEulerAngles({0, 0, 45});
  EXPECT_EQ(Ui().RaycastTopmost({400, 368}), diamond);  // a tip of the diamond reaches 370.7
  // From the centre this point is 45 left and 45 up. That is inside the upright square, which
  // reaches 50 each way, but outside the diamond, where the two distances may add up to 70.7 at
  // most and here make 90.
  EXPECT_EQ(Ui().RaycastTopmost({355, 345}), nullptr);  // the unrotated corner is empty now
  // Zero scale draws every corner together into one point, so even the centre of the image must
  // miss.
  diamond->GetTransform().SetLocalScale({0, 0, 1});
  EXPECT_EQ(Ui().RaycastTopmost({400, 300}), nullptr);  // scaled to nothing
}

namespace {

// A button whose lists write into a journal.
struct Recorded {
  Button* button;
  std::vector<std::string>* journal;
  // The listeners keep the journal's pointer and their own copy of the name, not this object. The
  // journal must therefore outlive any event the button can still raise.
  Recorded(Button* b, std::vector<std::string>* j, const std::string& name)
      : button(b), journal(j) {
    b->onPress.AddListener([j, name] { j->push_back(name + " press"); });
    b->onRelease.AddListener([j, name] { j->push_back(name + " release"); });
    b->onClick.AddListener([j, name] { j->push_back(name + " click"); });
  }
};

}  // namespace

// A press always ends in exactly one release, whatever ends it; the click is the part that can be
// lost. It comes only when the pointer that pressed the button also lifts over it without having
// left it in between.
TEST_F(UiTest, HoldButtonsPressAndReleaseAndClicksNeedDownAndUpOnThem) {
  std::vector<std::string> journal;
  Image* image = ImageAt("suck", canvasObject, {200, 200});
  Recorded suck(image->GetGameObject().AddComponent<Button>(), &journal, "suck");
  ImageAt("elsewhere", canvasObject, {600, 200});

  struct Case {
    const char* what;
    std::function<void()> input;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"tap",
       [&] {
         Ui().PointerDown(0, {200, 200});
         Ui().PointerMove(0, {210, 190});
         Ui().PointerUp(0, {210, 190});
       },
       {"suck press", "suck release", "suck click"}},
      {"slide off and lift elsewhere",
       [&] {
         Ui().PointerDown(0, {200, 200});
         Ui().PointerMove(0, {600, 200});
         // The pointer lifts back over the button, yet no click is expected: sliding off has
         // already given it up.
         Ui().PointerUp(0, {200, 200});
       },
       {"suck press", "suck release"}},
      {"lift off the button in one go",
       [&] {
         Ui().PointerDown(1, {200, 200});
         // No move comes before this lift, so the position given with the lift must itself show
         // that the pointer has left the button.
         Ui().PointerUp(1, {400, 400});
       },
       {"suck press", "suck release"}},
      {"cancelled touch",
       [&] {
         Ui().PointerDown(0, {200, 200});
         Ui().PointerCancel(0);
       },
       {"suck press", "suck release"}},
      {"second finger while held",
       [&] {
         Ui().PointerDown(0, {200, 200});
         Ui().PointerDown(1, {220, 220});
         // The second finger comes and goes while the first still holds. It must add no press of
         // its own, nor end the first one's hold, so the journal reads like a single tap.
         Ui().PointerUp(1, {220, 220});
         Ui().PointerUp(0, {200, 200});
       },
       {"suck press", "suck release", "suck click"}},
      {"down elsewhere, slide on",
       [&] {
         Ui().PointerDown(0, {600, 200});
         // The press began on the other image, so arriving over the button with the pointer
         // already down does not press it.
         Ui().PointerMove(0, {200, 200});
         Ui().PointerUp(0, {200, 200});
       },
       {}},
  };
  for (const Case& c : cases) {
    journal.clear();
    c.input();
    EXPECT_EQ(journal, c.expected) << c.what;
    // A press left hanging would spoil the next case, as all of them use this button.
    EXPECT_FALSE(suck.button->IsPressed()) << c.what;
  }
}

TEST_F(UiTest, ButtonsReactThroughChildImagesOnlyWhenInteractable) {
  std::vector<std::string> journal;
  GameObject* frame = Element("frame", canvasObject, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {}});
  Recorded play(frame->AddComponent<Button>(), &journal, "play");
  ImageAt("label", frame, {50, 50}, {60, 60});  // the only raycast target: a child
  auto tap = [&](Vec2 at) {
    // Clearing here means each check sees the events of its own tap only.
    journal.clear();
    Ui().PointerDown(0, at);
    Ui().PointerUp(0, at);
  };
  tap({50, 50});
  EXPECT_EQ(journal, (std::vector<std::string>{"play press", "play release", "play click"}));
  // The label covers 20 to 80 on each axis. The button's own object has no graphic, so its
  // rectangle alone catches nothing at (5, 5).
  tap({5, 5});  // inside the frame but not on any target
  EXPECT_TRUE(journal.empty());

  play.button->interactable = false;
  tap({50, 50});
  EXPECT_TRUE(journal.empty());
  // The button's own flag is restored first, so that the group's flag is the only thing left that
  // can stop the next tap.
  play.button->interactable = true;
  frame->AddComponent<CanvasGroup>()->interactable = false;
  tap({50, 50});
  EXPECT_TRUE(journal.empty());
}

// A hold button switched off mid-hold (the HUD hidden at pause or failure) must release, or
// whatever its press started ("suck", "fill" and their sounds) would run on.
TEST_F(UiTest, AButtonSwitchedOffWhileHeldReleasesOnceAndDoesNotClick) {
  GameObject* hud = Element("hud", canvasObject, {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {}});
  Image* image = ImageAt("fill", hud, {200, 200});
  GameObject* fillObject = &image->GetGameObject();
  std::vector<std::string> journal;
  Recorded fill(fillObject->AddComponent<Button>(), &journal, "fill");
  struct Case {
    const char* what;
    std::function<void(bool on)> switchTo;
  };
  const Case cases[] = {
      {"its object deactivated", [&](bool on) { fillObject->SetActive(on); }},
      {"the button disabled", [&](bool on) { fill.button->SetEnabled(on); }},
      {"the HUD above it hidden", [&](bool on) { hud->SetActive(on); }},
  };
  for (const Case& c : cases) {
    journal.clear();
    Ui().PointerDown(0, {200, 200});
    c.switchTo(false);
    // Checked before the pointer lifts: switching off must end the hold by itself and not wait for
    // the finger.
    EXPECT_FALSE(fill.button->IsPressed()) << c.what;
    // The late lift finds the hold already over, so it must add neither a second release nor a
    // click.
    Ui().PointerUp(0, {200, 200});
    EXPECT_EQ(journal, (std::vector<std::string>{"fill press", "fill release"})) << c.what;
    c.switchTo(true);
    journal.clear();
    Ui().PointerDown(0, {200, 200});
    Ui().PointerUp(0, {200, 200});
    EXPECT_EQ(journal, (std::vector<std::string>{"fill press", "fill release", "fill click"}))
        << c.what << ": usable again once back";
  }
}

namespace {

// A stick that follows its pointer wherever it goes once pressed.
struct Stick : PointerHandler {
  std::vector<std::string> events;
  Vec2 last{0};
  void OnPointerDown(const PointerEvent&) override { events.push_back("down"); }
  void OnPointerDrag(const PointerEvent& e) override {
    events.push_back("drag");
    // The offset is measured from where the press began, not from the previous event, so it does
    // not build up over several drags.
    last = e.position - e.pressPosition;
  }
  void OnPointerUp(const PointerEvent&, bool over) override {
    events.push_back(over ? "up over" : "up outside");
  }
  void OnPointerEnter(const PointerEvent&) override { events.push_back("enter"); }
  void OnPointerExit(const PointerEvent&) override { events.push_back("exit"); }
};

}  // namespace

TEST_F(UiTest, HandlersKeepTheirPointerWhileDragging) {
  Image* pad = ImageAt("pad", canvasObject, {100, 100});
  auto* stick = pad->GetGameObject().AddComponent<Stick>();
  Ui().PointerMove(0, {100, 100});  // a mouse hovering
  Ui().PointerDown(0, {100, 100});
  // This single move leaves the pad and drags as well. The exit is expected before the drag, and
  // the drag still arrives although the pointer is no longer over the pad. The offset is (300 -
  // 100, 120 - 100) = (200, 20).
  Ui().PointerMove(0, {300, 120});
  Ui().PointerUp(0, {300, 120}, true);
  EXPECT_EQ(stick->events,
            (std::vector<std::string>{"enter", "down", "exit", "drag", "up outside"}));
  EXPECT_EQ(stick->last, Vec2(200, 20));
}

TEST_F(UiTest, AnInputButtonHoldsAnOnScreenButtonOnlyWhileItCanBeUsed) {
  std::vector<std::string> journal;
  Image* image = ImageAt("suck", canvasObject, {200, 200});
  auto* button = image->GetGameObject().AddComponent<Button>();
  button->inputButton = "Suck";
  Recorded suck(button, &journal, "suck");
  auto& input = world.GetSystem<engine::InputSystem>();
  auto frame = [&] { world.RunFrame(0.02); };

  input.PressButton("Suck");
  frame();
  // A second frame with the key still down must not press again.
  frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"suck press"}));
  input.ReleaseButton("Suck");
  frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"suck press", "suck release", "suck click"}));

  journal.clear();
  image->GetGameObject().SetActive(false);  // a hidden control ignores its key
  input.PressButton("Suck");
  frame();
  // The key is let go while the button is still hidden, so no held key is carried over to the part
  // below.
  input.ReleaseButton("Suck");
  frame();
  EXPECT_TRUE(journal.empty());

  image->GetGameObject().SetActive(true);
  input.PressButton("Suck");
  frame();
  image->GetGameObject().SetActive(false);  // hidden while held: the hold ends
  // No frame has run since the button was hidden, so the release comes from the deactivation
  // itself. The key is still down, and there is no click.
  EXPECT_EQ(journal, (std::vector<std::string>{"suck press", "suck release"}));
}

TEST_F(UiTest, ATapOfItsInputButtonClicksAShownButtonOnce) {
  std::vector<std::string> journal;
  Image* image = ImageAt("pickup", canvasObject, {200, 200});
  auto* button = image->GetGameObject().AddComponent<Button>();
  button->inputButton = "Pickup";
  Recorded pickup(button, &journal, "pickup");
  auto& input = world.GetSystem<engine::InputSystem>();

  // Down and up both fall before the next frame, so that one frame must deliver the press, the
  // release and the click.
  input.TapButton("Pickup");
  world.RunFrame(0.02);
  EXPECT_EQ(journal, (std::vector<std::string>{"pickup press", "pickup release", "pickup click"}));
  journal.clear();
  image->GetGameObject().SetActive(false);
  input.TapButton("Pickup");
  world.RunFrame(0.02);
  EXPECT_TRUE(journal.empty()) << "a hidden button ignores its key";
}

// A key holds an on-screen button as a finger would, so it cannot press one that a panel
// covers: the game's controls stay still under the pause panel while its keys are used.
TEST_F(UiTest, AnInputButtonCannotPressAButtonSomethingCovers) {
  std::vector<std::string> journal;
  Image* image = ImageAt("suck", canvasObject, {200, 200});
  auto* button = image->GetGameObject().AddComponent<Button>();
  button->inputButton = "Suck";
  // The glyph lies over the button's middle, but as a child of the button it must not count as a
  // cover; otherwise the press further down would fail too.
  ImageAt("glyph", &image->GetGameObject(), {200, 200}, {40, 40});  // its own part
  Recorded suck(button, &journal, "suck");
  GameObject* panel = world.CreateObject("panel");
  panel->AddComponent<Canvas>()->sortingOrder = 10;
  Image* dim = ImageAt("dim", panel, {400, 300}, {800, 600});
  auto& input = world.GetSystem<engine::InputSystem>();
  auto frame = [&] { world.RunFrame(0.02); };

  input.PressButton("Suck");
  frame();
  input.ReleaseButton("Suck");
  // A hold and a tap are both tried under the panel, since either could start a press.
  input.TapButton("Suck");
  frame();
  EXPECT_TRUE(journal.empty()) << "pressed through the panel";

  dim->raycastTarget = false;  // a see-through layer takes no pointer either
  input.PressButton("Suck");
  frame();
  EXPECT_EQ(journal, std::vector<std::string>{"suck press"});
  dim->raycastTarget = true;  // covered while held: the hold still ends with its key
  input.ReleaseButton("Suck");
  frame();
  // The click comes although the panel is a target again: a cover matters when the key goes down,
  // not when it comes up.
  EXPECT_EQ(journal, (std::vector<std::string>{"suck press", "suck release", "suck click"}));
}
