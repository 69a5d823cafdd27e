/*
 * Checks calls that are written in scene data: a gadget's list names target objects, methods and
 * arguments, and invoking the list runs them on those targets. The called gadget records each call
 * as text, so order and converted arguments can be compared in one list. The same method table
 * also serves calls made by name from code.
 */
#include "DataFixture.h"
#include "DataTestTypes.h"

using datatest::Gadget;

TEST_F(DataFixture, PersistentCallsFromDataRunInOrderBeforeRunTimeListeners) {
  Write("data/counter.json", R"({"type": "Counter"})");
  Write("scenes/Calls.json", R"({"objects": [
    { "name": "Button", "components": [{ "type": "Gadget", "onUse": [
        { "target": "Box", "method": "Ping" },
        { "target": "Box", "method": "SetFlag", "arg": true },
        { "target": "Box", "component": "Gadget", "method": "SetCount", "arg": 3 },
        { "target": "Box", "method": "SetRatio", "arg": 0.5 },
        { "target": "Box", "method": "SetLabel", "arg": "hey" },
        { "target": "Box", "method": "SetBuddy", "arg": "Other" },
        { "target": "Box", "method": "SetBuddy", "arg": "Other:Gadget" },
        { "target": "Box", "method": "SetBuddy", "arg": "data/counter.json" },
        { "target": "Box", "method": "SetBuddy", "arg": null },
        { "target": "Other", "method": "SetActive", "arg": false }
    ]}]},
    { "name": "Box", "components": [{ "type": "Gadget" }] },
    { "name": "Other", "components": [{ "type": "Gadget" }] }
  ]})");
  // The message is evaluated only when the assertion fails, and a failure here means errors were
  // logged, so the first line exists.
  ASSERT_EQ(LoadScene("scenes/Calls.json"), 0) << log->lines.front().text;
  auto* button = world->Find("Button")->GetComponent<Gadget>();
  auto* box = world->Find("Box")->GetComponent<Gadget>();
  engine::GameObject* other = world->Find("Other");
  button->onUse.AddListener([box] { box->calls.push_back("listener"); });

  button->onUse.Invoke();
  // Of the ten calls from data, nine reach Box and the tenth switches Other off; the listener
  // makes the tenth entry. The SetBuddy lines show one kind of parameter filled by an object, a
  // component, an asset path and null.
  const std::vector<std::string> expected{"Ping",
                                          "SetFlag:true",
                                          "SetCount:3",
                                          "SetRatio:0.500000",
                                          "SetLabel:hey",
                                          "SetBuddy:Other",
                                          "SetBuddy:Other:Gadget",
                                          "SetBuddy:data/counter.json",
                                          "SetBuddy:none",
                                          "listener"};
  EXPECT_EQ(box->calls, expected);
  EXPECT_FALSE(other->ActiveSelf());

  // Taking the run-time listeners away leaves the calls from data.
  button->onUse.RemoveAllListeners();
  box->calls.clear();
  button->onUse.Invoke();
  // Nine entries remain: the ten expected less the listener.
  EXPECT_EQ(box->calls.size(), expected.size() - 1);
}

TEST_F(DataFixture, AMethodCanBeCalledByNameFromTheSameTable) {
  auto* g = world->CreateObject("G")->AddComponent<Gadget>();
  EXPECT_TRUE(g->SendMessage("SetCount", 4));
  // An unknown name returns false and calls nothing, so the record below holds just the first
  // call.
  EXPECT_FALSE(g->SendMessage("Dance"));
  EXPECT_EQ(g->calls, std::vector<std::string>{"SetCount:4"});
}
