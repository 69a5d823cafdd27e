/*
 * Checks that a call from data picks between two methods of one name by the kind of its argument.
 * A component binds the name once for bool and once for int, and a scene calls it with each.
 */
#include "DataFixture.h"
#include "engine/core/CallList.h"

namespace {

// One method name bound twice, once per argument kind, as a sprint button handler is.
struct Sprinter : engine::Component {
  SKEETER_TYPE(Sprinter, engine::Component)
 public:
  engine::CallList onPress;
  std::vector<std::string> calls;
  void HandleSprintButton(bool down) { calls.push_back(down ? "down" : "up"); }
  void HandleSprintButton(int level) { calls.push_back("level " + std::to_string(level)); }
};

SKEETER_REGISTER(Sprinter) {
  // The casts are needed because the bare method name stands for two functions, and the compiler
  // could not tell which one to bind.
  t.Field("onPress", &Sprinter::onPress)
      .Method("HandleSprintButton",
              static_cast<void (Sprinter::*)(bool)>(&Sprinter::HandleSprintButton))
      .Method("HandleSprintButton",
              static_cast<void (Sprinter::*)(int)>(&Sprinter::HandleSprintButton));
}

}  // namespace

TEST_F(DataFixture, CallsPickTheOverloadTheirArgumentFits) {
  Write("scenes/Sprint.json", R"({"objects": [
    { "name": "Button", "components": [{ "type": "Sprinter", "onPress": [
        { "target": "Button", "method": "HandleSprintButton", "arg": 3 },
        { "target": "Button", "method": "HandleSprintButton", "arg": true }
    ]}]}
  ]})");
  ASSERT_EQ(LoadScene("scenes/Sprint.json"), 0) << log->lines.front().text;
  auto* sprinter = world->Find("Button")->GetComponent<Sprinter>();
  sprinter->onPress.Invoke();
  // 3 goes to the int version although bool was bound first, and true goes to bool instead of
  // turning into 1.
  EXPECT_EQ(sprinter->calls, (std::vector<std::string>{"level 3", "down"}));
}
