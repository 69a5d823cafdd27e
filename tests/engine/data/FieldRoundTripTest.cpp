/*
 * Checks that each kind of component field is read correctly from a scene file and that writing
 * the built objects back loses nothing. The main test loads a scene, compares the live objects
 * with the text, saves them, loads the saved file and writes again, then compares the two JSON
 * trees. The other test covers a reference that the writer cannot express.
 */
#include "DataFixture.h"
#include "DataTestTypes.h"
#include "engine/data/DataWriter.h"
#include "engine/data/Template.h"

using datatest::Counter;
using datatest::Gadget;

namespace {

// Holds a Gadget at its root, so it can fill both the plain template field and the one typed to
// Gadget.
const char* kThing = R"({
  "name": "Thing",
  "components": [ { "type": "Gadget", "count": 1 } ]
})";

const char* kEverything = R"({
  // Every kind of field a component can have, set from a file.
  "objects": [
    { "name": "Room", "tag": "Level", "layer": "Water", "position": [1, 2, 3],
      "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": [ { "type": "Gadget",
        "flag": true, "count": 42, "ratio": 0.25, "label": "hi", "mood": "Furious",
        "size": [1, 2], "offset": [1, 2, 3], "bounds": [1, 2, 3, 4],
        "turn": [0, 0, 0.70710678, 0.70710678], "tint": "#FF000080", "mask": ["Water", 3],
        "buddy": "Room/Lamp", "anchor": "Room/Lamp", "peer": "Room/Lamp:Gadget",
        "counter": "data/counter.json", "spawn": "resources/Prefabs/Thing.json",
        "gadgetTemplate": "resources/Prefabs/Thing.json",
        "numbers": [3, 1, 2], "steps": [ {"move": 1.5, "label": "a"}, {"move": 2} ],
        "main": { "label": "m" },
        "onUse": [ { "target": "Room/Lamp", "method": "SetCount", "arg": 7 },
                   { "target": "Room", "method": "SetBuddy", "arg": "Room/Lamp:Gadget" } ] } ],
      "children": [
        { "name": "Lamp", "active": false, "layer": 12,
          "components": [ { "type": "Gadget", "enabled": false, "buddy": "Room" } ] } ] },
    { "name": "Keeper", "persistent": true }
  ]
})";

}  // namespace

TEST_F(DataFixture, EveryFieldKindLoadsAndSurvivesATripThroughFiles) {
  Write("data/counter.json", R"({"type": "Counter", "start": 3})");
  Write("resources/Prefabs/Thing.json", kThing);
  Write("scenes/Everything.json", kEverything);
  // The message is built only if the check fails, and then the log holds at least the error line.
  ASSERT_EQ(LoadScene("scenes/Everything.json"), 0) << log->lines.front().text;

  engine::GameObject* room = world->Find("Room");
  ASSERT_NE(room, nullptr);
  auto* g = room->GetComponent<Gadget>();
  engine::GameObject* lamp = &room->GetTransform().GetChild(0)->GetGameObject();
  EXPECT_EQ(room->Tag(), "Level");
  EXPECT_EQ(room->Layer(), 4);
  // A turn of 90 degrees about y brings the forward axis onto +x.
  EXPECT_NEAR((room->GetTransform().LocalRotation() * engine::kForward).x, 1.0f, 1e-5f);
  EXPECT_EQ(room->GetTransform().LocalScale(), engine::Vec3(2));
  EXPECT_TRUE(g->flag);
  EXPECT_EQ(g->count, 42);
  EXPECT_EQ(g->mood, datatest::Mood::Furious);
  EXPECT_EQ(g->bounds, engine::Vec4(1, 2, 3, 4));
  // The last two hex digits are alpha: 0x80 is 128, about 0.502 of 255.
  EXPECT_NEAR(g->tint.a, 128 / 255.0f, 1e-6f);
  // The mask mixes a layer name and a number: "Water" is layer 4, so bits 4 and 3 give 16 + 8 =
  // 24.
  EXPECT_EQ(g->mask.bits, (1u << 4) | (1u << 3));
  // "Room/Lamp" serves for both buddy and anchor; the field's type decides whether the object or
  // its transform is meant.
  EXPECT_EQ(g->buddy.Get(), lamp);
  EXPECT_EQ(g->anchor.Get(), &lamp->GetTransform());
  EXPECT_EQ(g->peer.Get(), lamp->GetComponent<Gadget>());
  // Loading the path again gives the same asset object, so references to one file share it.
  EXPECT_EQ(g->counter.Get(), assets->Load<Counter>("data/counter.json").Get());
  EXPECT_EQ(g->counter->start, 3);
  EXPECT_EQ(g->spawn.Get(), g->gadgetTemplate.Get());
  EXPECT_EQ(g->numbers, (std::vector<int>{3, 1, 2}));
  ASSERT_EQ(g->steps.size(), 2u);
  EXPECT_EQ(g->steps[0].label, "a");
  EXPECT_EQ(g->main.label, "m");
  EXPECT_EQ(g->onUse.Persistent().size(), 2u);
  EXPECT_FALSE(lamp->ActiveSelf());
  EXPECT_EQ(lamp->Layer(), 12);
  EXPECT_FALSE(lamp->GetComponent<Gadget>()->Enabled());
  EXPECT_EQ(world->RootsOf(engine::kPersistentScene).size(), 1u);

  // Write what was built, load that file, write again: nothing is lost on the way.
  engine::DataWriter writer(*assets);
  // The persistent "Keeper" lives outside the active scene, so it must be added to the roots by
  // hand.
  std::vector<engine::GameObject*> roots{room, world->RootsOf(engine::kPersistentScene)[0]};
  engine::Json first = writer.WriteScene(roots);
  ASSERT_TRUE(writer.Save(first, Root() / "scenes/Again.json"));
  EXPECT_EQ(writer.ErrorCount(), 0);
  // This load replaces the scene, so room, lamp and g must not be used after it; the JSON in first
  // was taken before.
  ASSERT_EQ(LoadScene("scenes/Again.json"), 0) << log->lines.back().text;
  std::vector<engine::GameObject*> again = world->RootsOf(world->ActiveScene());
  ASSERT_EQ(again.size(), 1u);
  auto persistent = world->RootsOf(engine::kPersistentScene);
  ASSERT_EQ(persistent.size(), 2u);  // the first Keeper lives on beside the new one
  // Index 1 is the new Keeper, matching the one Keeper in the first output.
  engine::Json second = writer.WriteScene({again[0], persistent[1]});
  EXPECT_TRUE(JsonNear(first, second));
  EXPECT_EQ(second["objects"][0]["layer"], "Water");
  // The field's type already says Gadget, so the short path is enough. The call argument below
  // keeps ":Gadget", since SetBuddy takes any engine object and a bare path would not say which is
  // meant.
  EXPECT_EQ(second["objects"][0]["components"][0]["peer"], "Room/Lamp");
  EXPECT_EQ(second["objects"][0]["components"][0]["onUse"][1]["arg"], "Room/Lamp:Gadget");
}

TEST_F(DataFixture, WritingAReferenceOutsideTheTreeIsAnErrorNotACrash) {
  auto* a = world->CreateObject("A")->AddComponent<Gadget>();
  // B is a separate root, not below A, so no path within the written tree can reach it; the field
  // becomes null and counts as one error.
  a->buddy = world->CreateObject("B");
  engine::DataWriter writer(*assets);
  engine::Json out = writer.WriteObject(a->GetGameObject());
  EXPECT_EQ(writer.ErrorCount(), 1);
  EXPECT_TRUE(out["components"][0]["buddy"].is_null());
  EXPECT_NE(LineWith("outside what is written"), "");
}
