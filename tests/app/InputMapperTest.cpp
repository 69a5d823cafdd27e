/*
 * Checks how SDL events become the game's button, tap, axis, last-device and UI click state. The
 * fixture wires an InputMapper with the default bindings to a World's InputSystem and UiSystem and
 * to a GameControllers. Tests pass events to Handle, call Update where axes are to be brought up
 * to date, and read the result from the InputSystem; RunFrame moves the world on so that one-frame
 * states such as taps end. The stick test differs in that the mapper reads the stick's position
 * during Update, from a virtual pad attached through SDL.
 */
#include <gtest/gtest.h>

#include "app/input/GameControllers.h"
#include "app/input/InputMapper.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

// SDL events made by hand: the mapper only reads them, so no device or display is needed.
SDL_Event Key(SDL_Keycode key, bool down) {
  // Zeroing the whole event leaves the key's repeat field at 0, which marks a first press and not
  // an automatic repeat.
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.type = e.type;
  e.key.keysym.sym = key;
  return e;
}

// SDL gives touch positions and movements as fractions of the window, from 0 to 1. The movement is
// not worked out from the position here, so a caller that moves a finger has to pass a matching dx
// or dy.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.dx = dx;
  e.tfinger.dy = dy;
  return e;
}

// Positions are in window pixels with y running down. The left button is filled in; a test that
// needs another one overwrites it afterwards.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Members are built in the order declared: the mapper takes references into the world and the
// pads, so it comes after both and is destroyed before them.
class InputMapperTest : public ::testing::Test {
 protected:
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  engine::InputSystem& input = world.GetSystem<engine::InputSystem>();
  app::GameControllers pads{world.GetLog()};
  app::InputMapper mapper{app::InputBindings::Defaults(), input,
                          world.GetSystem<engine::UiSystem>(), pads};
  int clicks = 0;

  // Both sides get the same size, so a touch at (0.5, 0.5) and a mouse click at (400, 300) land on
  // the same spot.
  InputMapperTest() {
    world.GetSystem<engine::RenderSystem>().SetScreenSize(800, 600);
    mapper.SetScreenSize({800, 600});
  }

  // A 100 x 100 button centred at (400, 300) in engine (bottom-up) pixels.
  engine::Button* AddButton() {
    engine::GameObject* canvas = world.CreateObject("canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* o = world.CreateObject("button", &canvas->GetTransform());
    o->AddComponent<engine::RectTransform>()->sizeDelta = {100, 100};
    o->AddComponent<engine::Image>();
    auto* button = o->AddComponent<engine::Button>();
    button->onClick.AddListener([this] { ++clicks; });
    return button;
  }
};

TEST_F(InputMapperTest, KeysMakeHoldsTapsAndTheMoveAxis) {
  mapper.Handle(Key(SDLK_SPACE, true));
  mapper.Handle(Key(SDLK_e, true));
  mapper.Handle(Key(SDLK_w, true));
  mapper.Handle(Key(SDLK_d, true));
  mapper.Update();
  EXPECT_TRUE(input.ButtonHeld("Suck"));
  EXPECT_TRUE(input.ButtonPressedThisFrame("Suck"));
  EXPECT_TRUE(input.Tap("Pickup"));
  EXPECT_FALSE(input.ButtonHeld("Pickup")) << "a tap button is never held";
  // W and D together point along (1, 1), which is scaled to length 1, so each part is about 0.71
  // and passes the checks above 0.5.
  engine::Vec2 move = input.Axis("Move");
  EXPECT_NEAR(glm::length(move), 1.0f, 1e-5f) << "diagonals are not faster";
  EXPECT_GT(move.x, 0.5f);
  EXPECT_GT(move.y, 0.5f);
  // Ends the frame in which the keys went down, so that the tap and the press of that frame are
  // over before the releases arrive.
  world.RunFrame(0.02);
  mapper.Handle(Key(SDLK_SPACE, false));
  mapper.Handle(Key(SDLK_w, false));
  mapper.Handle(Key(SDLK_d, false));
  mapper.Update();
  EXPECT_FALSE(input.ButtonHeld("Suck"));
  EXPECT_TRUE(input.ButtonReleasedThisFrame("Suck"));
  EXPECT_FALSE(input.Tap("Pickup")) << "taps last one frame";
  EXPECT_EQ(input.Axis("Move"), engine::Vec2(0));
}

TEST_F(InputMapperTest, TouchDragsMoveOnTheLeftAndLookOnTheRight) {
  // SDL's touch y runs down: 0.5 -> 0.4 is a drag upwards.
  mapper.Handle(Finger(SDL_FINGERDOWN, 7, 0.2f, 0.5f));
  // The move of 0.1 on a 600-pixel-high screen is 60 pixels, and its sign is turned round because
  // the Move axis counts up as positive.
  mapper.Handle(Finger(SDL_FINGERMOTION, 7, 0.2f, 0.4f, 0, -0.1f));
  mapper.Handle(Finger(SDL_FINGERDOWN, 8, 0.8f, 0.5f));
  // The move of 0.01 on an 800-pixel-wide screen is 8 pixels, and Look becomes 8 times 0.05, or
  // 0.4.
  mapper.Handle(Finger(SDL_FINGERMOTION, 8, 0.81f, 0.5f, 0.01f, 0));
  mapper.Update();
  EXPECT_NEAR(input.Axis("Move").y, 60.0f / 90.0f, 1e-3f) << "60 px of a 90 px stick";
  EXPECT_NEAR(input.Axis("Move").x, 0, 1e-5f);
  EXPECT_NEAR(input.Axis("Look").x, 8 * 0.05f, 1e-3f) << "8 px at 0.05 per px";
  // No event comes between the two updates. Look reports only movement since the last update and
  // falls to zero, while Move depends on how far the finger is from where it went down and stays.
  mapper.Update();
  EXPECT_EQ(input.Axis("Look"), engine::Vec2(0)) << "a drag that stops stops looking";
  EXPECT_GT(input.Axis("Move").y, 0) << "a held stick keeps moving";
  mapper.Handle(Finger(SDL_FINGERUP, 7, 0.2f, 0.4f));
  mapper.Update();
  EXPECT_EQ(input.Axis("Move"), engine::Vec2(0));
}

TEST_F(InputMapperTest, MouseAndTouchBothReachUiButtonsAndNotTheAxes) {
  AddButton();
  world.RunFrame(0.02);
  mapper.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 400, 300));
  mapper.Handle(Mouse(SDL_MOUSEBUTTONUP, 400, 300));
  // No Update or RunFrame has run since the events, so clicks must reach the UI from within
  // Handle.
  EXPECT_EQ(clicks, 1) << "mouse";
  mapper.Handle(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  // At 0.49 the finger is at x = 392, still inside the button's 350 to 450, so lifting it there
  // counts as a click.
  mapper.Handle(Finger(SDL_FINGERMOTION, 3, 0.49f, 0.5f, -0.01f, 0));
  mapper.Update();
  EXPECT_EQ(input.Axis("Move"), engine::Vec2(0)) << "the touch belongs to the button";
  mapper.Handle(Finger(SDL_FINGERUP, 3, 0.49f, 0.5f));
  EXPECT_EQ(clicks, 2) << "touch";
}

TEST_F(InputMapperTest, ReleaseAllLetsGoOfEverythingHeld) {
  int releases = 0;
  // Counts release events as they are sent. A drives the Move axis and is expected to add none, so
  // the total of one belongs to Sprint.
  input.Events().Add(
      [&](const engine::InputEvent& e) { releases += e.kind == engine::InputEventKind::Release; });
  mapper.Handle(Key(SDLK_LSHIFT, true));
  mapper.Handle(Key(SDLK_a, true));
  mapper.Update();
  ASSERT_TRUE(input.ButtonHeld("Sprint"));
  mapper.ReleaseAll();
  mapper.Update();
  EXPECT_FALSE(input.ButtonHeld("Sprint"));
  EXPECT_EQ(input.Axis("Move"), engine::Vec2(0));
  mapper.Handle(Key(SDLK_LSHIFT, false));  // the key comes up after focus returns
  EXPECT_EQ(releases, 1) << "no second release";
}

// "Press any key": every key, mouse button, pad button or touch going down taps AnyButton,
// bound or not; a key held down (its repeats) and anything coming up do not.
TEST_F(InputMapperTest, EveryPressOfAnyDeviceTapsAnyButton) {
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
  SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  right.button.button = SDL_BUTTON_RIGHT;
  SDL_Event repeat = Key(SDLK_F7, true);
  // SDL sets this field on the key-down events it sends while a key stays held.
  repeat.key.repeat = 1;
  SDL_Event padUp = pad;
  padUp.type = SDL_CONTROLLERBUTTONUP;
  struct Case {
    const char* what;
    SDL_Event event;
    bool taps;
  };
  const Case cases[] = {
      {"an unbound key", Key(SDLK_F7, true), true},
      {"a bound key", Key(SDLK_SPACE, true), true},
      {"its repeat", repeat, false},
      {"a key coming up", Key(SDLK_F7, false), false},
      {"the right mouse button", right, true},
      {"a pad button", pad, true},
      {"a pad button coming up", padUp, false},
      {"a touch", Finger(SDL_FINGERDOWN, 4, 0.9f, 0.9f), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mapper.Handle(c.event);
    // Read straight after Handle, without an Update, so the tap has to be recorded as the event
    // arrives.
    EXPECT_EQ(input.Tap(engine::InputSystem::kAnyButton), c.taps);
    // Clears the tap before the next row. Otherwise a row that expects no tap would see the one
    // left by the row before.
    world.RunFrame(0.02);
  }
}

// The HUD names pad buttons while the player plays with a pad: a pad press says so, a key or
// mouse press takes it back; releases and touches leave it as it was.
TEST_F(InputMapperTest, TheLastDevicePressedWithIsTheInputsDevice) {
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  SDL_Event padUp = pad;
  padUp.type = SDL_CONTROLLERBUTTONUP;
  using engine::InputDevice;
  struct Case {
    const char* what;
    SDL_Event event;
    InputDevice after;
  };
  // The order of the rows matters, since the device carries over from one to the next. A key
  // coming up is expected to leave Pad because the row before it pressed a pad button.
  const Case cases[] = {
      {"a key", Key(SDLK_SPACE, true), InputDevice::Keyboard},
      {"a pad button", pad, InputDevice::Pad},
      {"a key coming up", Key(SDLK_SPACE, false), InputDevice::Pad},
      {"a touch", Finger(SDL_FINGERDOWN, 4, 0.9f, 0.9f), InputDevice::Pad},
      {"a mouse button", Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), InputDevice::Keyboard},
      {"a pad button again", pad, InputDevice::Pad},
      {"the pad button coming up", padUp, InputDevice::Pad},
      {"an unbound key", Key(SDLK_F7, true), InputDevice::Keyboard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mapper.Handle(c.event);
    mapper.Update();
    EXPECT_EQ(input.LastDevice(), c.after);
  }
}

// A stick pushed from its rest is the pad in use; one still held when a key goes down does not
// take the labels back from the keys until it is let go and pushed again. SDL's virtual pad
// stands in for a real one.
TEST_F(InputMapperTest, AStickLeavingItsRestIsThePadInUse) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Event added{};
  added.type = SDL_CONTROLLERDEVICEADDED;
  // For an added device SDL puts the device index here; for a removed one, the instance id. The
  // two events in this test therefore fill the field from different sources.
  added.cdevice.which = index;
  pads.Handle(added);
  ASSERT_EQ(pads.Open().size(), 1u) << SDL_GetError();
  // The joystick belongs to the controller that pads holds open, so the pointer may be used only
  // until the removal is handled. The instance id is read before that.
  SDL_Joystick* stick = SDL_GameControllerGetJoystick(pads.Open()[0]);
  // A value set on a virtual axis shows only after SDL updates its controllers, so that call has
  // to come before the mapper's Update. No event goes through Handle.
  auto push = [&](Sint16 x) {
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, x);
    SDL_GameControllerUpdate();
    mapper.Update();
  };
  using engine::InputDevice;
  push(0);
  EXPECT_EQ(input.LastDevice(), InputDevice::Keyboard) << "a stick at rest says nothing";
  // Axes reach 32767, so 30000 is about 0.92 of full travel, well past the default dead zone of
  // 0.2.
  push(30000);
  EXPECT_EQ(input.LastDevice(), InputDevice::Pad);
  EXPECT_GT(input.Axis("Move").x, 0.5f);
  mapper.Handle(Key(SDLK_SPACE, true));
  // The same position as before the key press. The device must change on the stick leaving its
  // rest, not on its being out, or a held stick would undo each key press.
  push(30000);
  EXPECT_EQ(input.LastDevice(), InputDevice::Keyboard) << "the stick was already out";
  // Back to rest, so that the next push counts as a new one.
  push(0);
  push(30000);
  EXPECT_EQ(input.LastDevice(), InputDevice::Pad);
  push(0);
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = SDL_JoystickInstanceID(stick);
  pads.Handle(removed);  // closed by its owner before SDL lets it go
  EXPECT_TRUE(pads.Open().empty());
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
