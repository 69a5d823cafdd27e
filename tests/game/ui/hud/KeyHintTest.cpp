/*
 * Checks that a hint on the HUD shows the key or pad button bound to its control for the device in
 * use, and is not drawn when there is none to name. Hint builds a text with the hint component
 * beside it, and the next frame resolves it from the shared bindings and the last input device. A
 * recorder sink collects the logged rows, so changes can be compared both on screen and in the
 * log.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/KeyHint.h"
#include "support/TestWorld.h"

namespace {

using engine::InputDevice;
using Binding = engine::ControlBinding;

// The HUD's controls as the app publishes its default bindings.
void PublishDefaults(engine::ControlBindings& b) {
  // Keys come first and pad buttons last in each binding, and a hint names the first entry of the
  // list for its device: Sprint on a pad reads RB, not RT.
  b.Set("Suck", {{"Space"}, "click its button on screen", {"A"}});
  b.Set("Sprint", {{"Left Shift"}, "click its button on screen", {"RB", "RT"}});
  b.Set("Pause", {{"Escape"}, "click its button on screen", {"Start"}});
  b.Set("Machine", {{"M"}, "click its button on screen", {"d-pad up"}});
}

class KeyHints : public testing_support::TestWorld, public ::testing::Test {
 protected:
  KeyHints() {
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          // Keeps the arguments of hint rows alone, so the row counts below are not disturbed by
          // other events.
          if (e.kind == "hud" && e.name == "key-hint") rows.push_back(e.args);
        });
    PublishDefaults(bindings);
  }

  // Builds a hint for the control without running a frame, so a test can still change bindings
  // first. The {0} in format stands for the key's name, and withoutKey replaces the whole text
  // when there is none; the "?" would show up in a comparison if the hint left the text untouched.
  engine::Text* Hint(const std::string& control, const std::string& format = "{0}",
                     const std::string& withoutKey = "") {
    auto* o = world.CreateObject(control + "Key");
    auto* text = o->AddComponent<engine::Text>();
    text->text = "?";
    auto* hint = o->AddComponent<game::KeyHint>();
    hint->control = control;
    hint->format = format;
    hint->withoutKey = withoutKey;
    return text;
  }
  // What a player sees: the text, or "" when it is not drawn.
  static std::string Seen(const engine::Text* text) {
    return text->IsActiveAndEnabled() ? text->text : "";
  }

  engine::ControlBindings& bindings = world.GetSystem<engine::ControlBindings>();
  engine::InputSystem& input = world.GetSystem<engine::InputSystem>();
  std::vector<nlohmann::json> rows;
};

TEST_F(KeyHints, EachHintNamesWhatTheBindingUsesOnTheDevice) {
  struct Case {
    const char* what;
    std::string control;
    std::optional<engine::ControlBinding> binding;  // none: the defaults
    InputDevice device;
    std::string seen;
    // With withoutKey left empty, a control without a key has nothing to say and its hint is
    // hidden.
    std::string format = "{0}", withoutKey = "";
  };
  const Case cases[] = {
      {"default key", "Suck", std::nullopt, InputDevice::Keyboard, "Space"},
      {"default key, two words", "Sprint", std::nullopt, InputDevice::Keyboard, "Left Shift"},
      {"default pad button, the first of two", "Sprint", std::nullopt, InputDevice::Pad, "RB"},
      {"pad", "Pause", std::nullopt, InputDevice::Pad, "Start"},
      {"remapped", "Sprint", Binding{{"Right Ctrl"}, "", {"RB"}}, InputDevice::Keyboard,
       "Right Ctrl"},
      {"remapped to two keys: the first", "Suck", Binding{{"K", "Space"}, "", {}},
       InputDevice::Keyboard, "K"},
      {"in a sentence", "Machine", std::nullopt, InputDevice::Keyboard, "Blood machine (M)",
       "Blood machine ({0})", "Blood machine"},
      {"in a sentence, remapped", "Machine", Binding{{"N"}, "", {}}, InputDevice::Keyboard,
       "Blood machine (N)", "Blood machine ({0})", "Blood machine"},
      {"in a sentence, no key", "Machine", Binding{{}, "click", {"d-pad up"}},
       InputDevice::Keyboard, "Blood machine", "Blood machine ({0})", "Blood machine"},
      {"no key: hidden", "Sprint", Binding{{}, "click its button on screen", {"RB"}},
       InputDevice::Keyboard, ""},
      {"no pad button on a pad: hidden", "Suck", Binding{{"Space"}, "", {}}, InputDevice::Pad, ""},
      {"a control nobody described: hidden", "Nope", std::nullopt, InputDevice::Keyboard, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the defaults back so a remap made by the case before does not carry over.
    PublishDefaults(bindings);
    if (c.binding) bindings.Set(c.control, *c.binding);
    input.SetLastDevice(c.device);
    engine::Text* text = Hint(c.control, c.format, c.withoutKey);
    world.RunFrame(0.02);
    EXPECT_EQ(Seen(text), c.seen);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back()["control"], c.control);
    // A hidden hint is logged too, with an empty text.
    EXPECT_EQ(rows.back()["text"], c.seen);
    world.Destroy(&text->GetGameObject());  // the next case's rows are its own
    world.RunFrame(0.02);
  }
}

// A remap published while the level runs, or a pad picked up, shows at the next frame with one
// log row per change; a hint hidden for want of a key comes back when one is bound.
TEST_F(KeyHints, AHintFollowsTheBindingsAndTheDeviceAsTheyChange) {
  engine::Text* text = Hint("Sprint");
  world.RunFrame(0.02);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["text"], "Left Shift");
  EXPECT_EQ(rows[0]["device"], "keyboard");
  EXPECT_EQ(rows[0]["object"], "SprintKey");

  PublishDefaults(bindings);  // published again, nothing new
  world.RunFrame(0.02);
  EXPECT_EQ(rows.size(), 1u) << "no row when the hint reads the same";

  // The steps build on each other: one without a binding works on what the step before left, so
  // the pad press reads RB from the remap above it.
  struct Step {
    const char* what;
    std::optional<engine::ControlBinding> binding;  // none: leave the bindings
    InputDevice device;
    std::string seen, device_logged;
  };
  const Step steps[] = {
      {"remapped", Binding{{"Right Ctrl"}, "", {"RB"}}, InputDevice::Keyboard, "Right Ctrl",
       "keyboard"},
      {"a pad pressed", std::nullopt, InputDevice::Pad, "RB", "pad"},
      {"the pad loses its button", Binding{{"Right Ctrl"}, "", {}}, InputDevice::Pad, "", "pad"},
      {"keys again", std::nullopt, InputDevice::Keyboard, "Right Ctrl", "keyboard"},
      {"the key unbound", Binding{}, InputDevice::Keyboard, "", "keyboard"},
      {"bound again", Binding{{"Tab"}, "", {}}, InputDevice::Keyboard, "Tab", "keyboard"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    size_t before = rows.size();
    if (s.binding) bindings.Set("Sprint", *s.binding);
    input.SetLastDevice(s.device);
    world.RunFrame(0.02);
    EXPECT_EQ(Seen(text), s.seen);
    // Exactly one row for each step, including those that hide the hint; the later steps also show
    // that a hidden hint goes on following bindings and device, or it could not come back.
    ASSERT_EQ(rows.size(), before + 1);
    EXPECT_EQ(rows.back()["text"], s.seen);
    EXPECT_EQ(rows.back()["device"], s.device_logged);
  }
}

// The fill button's hint sits on an object shown only at a blood bag.
TEST_F(KeyHints, AHintShownLaterNamesTheKeyBoundWhileItWasHidden) {
  engine::Text* text = Hint("Suck");
  world.RunFrame(0.02);
  text->GetGameObject().SetActive(false);
  bindings.Set("Suck", {{"K"}, "", {"A"}});
  // A frame passes while the object is inactive, so the hint has to look its binding up again on
  // return instead of keeping Space.
  world.RunFrame(0.02);
  text->GetGameObject().SetActive(true);
  world.RunFrame(0.02);
  EXPECT_EQ(Seen(text), "K");
}

TEST_F(KeyHints, InAWorldNobodyPublishedBindingsForTheHintsAreHidden) {
  // A second world of its own, because the fixture has already published bindings in the first.
  testing_support::TestWorld bare;
  auto* o = bare.world.CreateObject("Key");
  auto* text = o->AddComponent<engine::Text>();
  // A leftover name in the text, which must not be drawn as if it were bound.
  text->text = "Space";
  o->AddComponent<game::KeyHint>()->control = "Suck";
  bare.world.RunFrame(0.02);
  EXPECT_FALSE(text->IsActiveAndEnabled()) << "not a key the player may not have";
}

}  // namespace
