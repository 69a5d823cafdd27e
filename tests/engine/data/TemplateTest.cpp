/*
 * Checks how JSON templates become live object trees: how their references are wired, how nested
 * templates take overrides, and which mistakes are reported. The fixture writes its templates and
 * a counter asset for each test; the tests then load, instantiate and inspect Gadget components,
 * whose fields record what was wired and called. Errors() and LineWith() read the captured log, so
 * bad data is checked by the file and JSON path named in the message. A file has to be written
 * before the load that names it.
 */
#include "DataFixture.h"
#include "DataTestTypes.h"
#include "engine/data/Instantiate.h"

using datatest::Counter;
using datatest::Gadget;

namespace {

// Root and arm refer to each other by paths that start with the root's own name, so a test can
// tell whether each instance was wired to its own parts. A bare path ends at an object; one with
// ":Gadget" ends at that component.
const char* kThing = R"({
  "name": "Thing",
  "components": [ { "type": "Gadget", "buddy": "Thing/Arm", "peer": "Thing/Arm:Gadget",
                    "counter": "data/counter.json",
                    "onUse": [ { "target": "Thing/Arm", "method": "Ping" } ] } ],
  "children": [ { "name": "Arm", "position": [0, 1, 0],
                  "components": [ { "type": "Gadget", "buddy": "Thing" } ] } ]
})";

// The holder's buddy path says "Arm" while the override below renames that object to "Limb", so
// the path resolves only if the names in the files count, not the final ones.
const char* kHolder = R"({
  "name": "Holder",
  "components": [ { "type": "Gadget", "buddy": "Holder/Inner/Arm" } ],
  "children": [
    { "template": "resources/Prefabs/Thing.json", "name": "Inner", "position": [5, 0, 0],
      "components": [ { "type": "Gadget", "count": 2 } ],
      "overrides": { "": { "tag": "Inner" },
                     "Arm": { "name": "Limb", "components": { "Gadget": { "count": 9 } } } } }
  ]
})";

class TemplateTest : public DataFixture {
 protected:
  TemplateTest() {
    // The files go first because the load at the end reads them. LoadResource takes a name below
    // resources/ without its extension: "Prefabs/Thing" is resources/Prefabs/Thing.json.
    Write("data/counter.json", R"({"type": "Counter", "start": 1})");
    Write("resources/Prefabs/Thing.json", kThing);
    Write("resources/Prefabs/Holder.json", kHolder);
    thing = assets->LoadResource<engine::Template>("Prefabs/Thing");
  }
  // Picks the first child by position, not by name, so it also serves roots whose child is called
  // something else. The root must have a child; nothing here checks for it.
  static engine::GameObject& Arm(engine::GameObject& root) {
    return root.GetTransform().GetChild(0)->GetGameObject();
  }
  engine::Ref<engine::Template> thing;
};

}  // namespace

TEST_F(TemplateTest, EachInstanceRefersToItsOwnPartsAndSharesItsAssets) {
  ASSERT_TRUE(thing);
  engine::GameObject* a = engine::Instantiate(*thing);
  engine::GameObject* b =
      engine::Instantiate(*thing, engine::Vec3(10, 0, 0), engine::Quat(1, 0, 0, 0));
  ASSERT_NE(a, b);
  for (engine::GameObject* root : {a, b}) {
    auto* g = root->GetComponent<Gadget>();
    // Comparing addresses is the point: a reference wired into the other instance would have the
    // right name but the wrong pointer.
    EXPECT_EQ(g->buddy.Get(), &Arm(*root));
    EXPECT_EQ(g->peer.Get(), Arm(*root).GetComponent<Gadget>());
    EXPECT_EQ(Arm(*root).GetComponent<Gadget>()->buddy.Get(), root);
    // Woken once, after its references were wired.
    EXPECT_EQ(g->awakes, 1);
    EXPECT_TRUE(g->buddyAtAwake);
    g->onUse.Invoke();
    EXPECT_EQ(Arm(*root).GetComponent<Gadget>()->calls, std::vector<std::string>{"Ping"});
  }
  // The counter is an asset, not a part of the tree, so both instances hold the same one.
  EXPECT_EQ(a->GetComponent<Gadget>()->counter.Get(), b->GetComponent<Gadget>()->counter.Get());
  EXPECT_EQ(b->GetTransform().Position(), engine::Vec3(10, 0, 0));
  // The arm's local (0, 1, 0) is added to the root's (10, 0, 0), giving (10, 1, 0).
  EXPECT_EQ(Arm(*b).GetTransform().Position(), engine::Vec3(10, 1, 0));
  // Awake has already run inside Instantiate, but Start waits for the first frame.
  EXPECT_EQ(a->GetComponent<Gadget>()->starts, 0);
  world->RunFrame(0.02);
  EXPECT_EQ(a->GetComponent<Gadget>()->starts, 1);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(TemplateTest, NestedTemplatesTakeOverridesAndAnswerToTheOuterFilesPaths) {
  auto holder = assets->LoadResource<engine::Template>("Prefabs/Holder");
  ASSERT_TRUE(holder);
  engine::Transform* parent = &world->CreateObject("Parent")->GetTransform();
  engine::GameObject* h = engine::Instantiate(*holder, {.parent = parent});
  // The message is evaluated only on failure, when the log has at least one line for front() to
  // return.
  ASSERT_EQ(Errors(), 0) << log->lines.front().text;
  EXPECT_EQ(h->GetTransform().Parent(), parent);
  engine::Transform* inner = h->GetTransform().Find("Inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetGameObject().Tag(), "Inner");
  EXPECT_EQ(inner->LocalPosition(), engine::Vec3(5, 0, 0));
  engine::Transform* limb = inner->Find("Limb");
  ASSERT_NE(limb, nullptr);
  // The count of 9 comes from the holder's override, which is keyed by the old name "Arm" and
  // renames the object in the same step.
  EXPECT_EQ(limb->GetGameObject().GetComponent<Gadget>()->count, 9);
  // The instance's root has the template's Gadget and the one the holder adds.
  auto gadgets = inner->GetGameObject().GetComponents<Gadget>();
  ASSERT_EQ(gadgets.size(), 2u);
  EXPECT_EQ(gadgets[1]->count, 2);
  EXPECT_EQ(gadgets[0]->buddy.Get(), &limb->GetGameObject());
  // The holder's own path to the arm was written before the override renamed it.
  EXPECT_EQ(h->GetComponent<Gadget>()->buddy.Get(), &limb->GetGameObject());
}

TEST_F(TemplateTest, TypedTemplatesCheckTheirRootAndInstantiateToTheirComponent) {
  // Plain has no components, so it cannot fill a field that wants a template with a Gadget on its
  // root.
  Write("resources/Prefabs/Plain.json", R"({"name": "Plain"})");
  Write("scenes/S.json", R"({"objects": [
    {"name": "Ok", "components": [{"type": "Gadget",
      "gadgetTemplate": "resources/Prefabs/Thing.json"}]},
    {"name": "Bad", "components": [{"type": "Gadget",
      "gadgetTemplate": "resources/Prefabs/Plain.json"}]}]})");
  // The one error belongs to the second object. Its bad field does not stop the object from being
  // built, as the lookup of "Bad" below relies on.
  EXPECT_EQ(LoadScene("scenes/S.json"), 1);
  EXPECT_NE(LineWith("scenes/S.json: /objects/1/components/0/gadgetTemplate: the template "
                     "'resources/Prefabs/Plain.json' has no Gadget on its root object"),
            "");
  auto* ok = world->Find("Ok")->GetComponent<Gadget>();
  // A typed template gives back the component on the new root instead of the object.
  Gadget* made = engine::Instantiate(ok->gadgetTemplate);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Name(), "Thing");
  // The refused template left the field empty, and instantiating an empty one yields null.
  EXPECT_EQ(engine::Instantiate(world->Find("Bad")->GetComponent<Gadget>()->gadgetTemplate),
            nullptr);
}

TEST_F(TemplateTest, ACloneOfALiveObjectPointsInsideItselfAndKeepsOutsideReferences) {
  engine::GameObject* original = engine::Instantiate(*thing);
  engine::GameObject* outside = world->CreateObject("Outside");
  auto* g = original->GetComponent<Gadget>();
  // These changes differ from what the template file says, so a copy made from the file instead of
  // from the live object would fail the checks below.
  g->anchor = &outside->GetTransform();
  g->count = 5;
  g->SetEnabled(false);
  Arm(*original).SetActive(false);

  // Passing a component clones its whole object, children included, and returns the matching
  // component of the copy.
  Gadget* copy = engine::Instantiate(*g, {.position = engine::Vec3(0, 0, 4)});
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, g);
  engine::GameObject& root = copy->GetGameObject();
  EXPECT_EQ(root.Name(), "Thing");
  EXPECT_EQ(copy->count, 5);
  EXPECT_FALSE(copy->Enabled());
  EXPECT_EQ(copy->buddy.Get(), &Arm(root));
  EXPECT_EQ(copy->anchor.Get(), &outside->GetTransform());
  EXPECT_EQ(copy->counter.Get(), g->counter.Get());
  EXPECT_FALSE(Arm(root).ActiveSelf());
  EXPECT_EQ(Arm(root).GetComponent<Gadget>()->buddy.Get(), &root);
  EXPECT_EQ(root.GetTransform().Position(), engine::Vec3(0, 0, 4));
  // Its persistent call now targets the copy's arm.
  ASSERT_EQ(copy->onUse.Persistent().size(), 1u);
  EXPECT_EQ(copy->onUse.Persistent()[0].target.Get(), Arm(root).GetComponent<Gadget>());
  EXPECT_EQ(Errors(), 0);
}

TEST_F(TemplateTest, NestedTemplateCyclesAreFoundAndTheRestStillBuilds) {
  Write("resources/A.json", R"({"name": "A", "children": [{"template": "resources/B.json"}]})");
  Write("resources/B.json", R"({"name": "B", "children": [{"template": "resources/A.json"}]})");
  // Loading A brings in B, which names A again. The error is placed at the link in B that closes
  // the loop, and A itself still loads.
  auto a = assets->Load<engine::Template>("resources/A.json");
  ASSERT_TRUE(a);
  EXPECT_EQ(Errors(), 1);
  EXPECT_NE(LineWith("resources/B.json: /children/0/template: template cycle: resources/A.json "
                     "-> resources/B.json -> resources/A.json"),
            "");
  engine::GameObject* built = engine::Instantiate(*a);
  ASSERT_NE(built, nullptr);
  EXPECT_NE(built->GetTransform().Find("B"), nullptr);
  EXPECT_EQ(world->ObjectCount(), 3u);  // A, B and the placeholder left for the broken link
}

TEST_F(TemplateTest, AValueErrorInATemplateIsReportedAtItsFirstBuildOnly) {
  Write("resources/Noisy.json",
        R"({"name": "Noisy", "components": [{"type": "Gadget", "buddy": "Noisy/Gone"}]})");
  auto noisy = assets->Load<engine::Template>("resources/Noisy.json");
  // Three builds leave one error in total, so a template that is spawned often does not fill the
  // log with the same line.
  for (int i = 0; i < 3; ++i) engine::Instantiate(*noisy);
  EXPECT_EQ(Errors(), 1);
  EXPECT_NE(LineWith("resources/Noisy.json: /components/0/buddy: no object 'Noisy/Gone'"), "");
}

// A HUD-like template placed by a scene calls the scene's objects; its own parts still come
// from inside it (the scene's own "Knob" is not taken); instantiated alone, a template sees
// no scene.
TEST_F(TemplateTest, APlacedTemplateMayNameObjectsOfTheFileThatPlacesIt) {
  Write("resources/Panel.json", R"({
    "name": "Panel",
    "components": [{"type": "Gadget", "buddy": "Player", "peer": "Panel/Knob:Gadget",
                    "onUse": [{"target": "Player", "method": "Ping"}]}],
    "children": [{"name": "Knob", "components": [{"type": "Gadget"}]}]
  })");
  // Panel is listed before Player, so its buddy can be found only after the later objects exist,
  // yet it has to be set by the time Awake runs.
  Write("scenes/Hud.json", R"({"objects": [
    {"template": "resources/Panel.json"},
    {"name": "Player", "components": [{"type": "Gadget"}]},
    {"name": "Knob", "components": [{"type": "Gadget"}]}
  ]})");
  ASSERT_EQ(LoadScene("scenes/Hud.json"), 0) << log->lines.front().text;
  engine::GameObject* panel = world->Find("Panel");
  engine::GameObject* player = world->Find("Player");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(player, nullptr);
  auto* g = panel->GetComponent<Gadget>();
  EXPECT_EQ(g->buddy.Get(), player);
  EXPECT_EQ(g->peer.Get(), Arm(*panel).GetComponent<Gadget>());
  EXPECT_TRUE(g->buddyAtAwake);
  g->onUse.Invoke();
  EXPECT_EQ(player->GetComponent<Gadget>()->calls, std::vector<std::string>{"Ping"});

  Write("resources/Lonely.json", R"({"name": "Lonely",
    "components": [{"type": "Gadget", "buddy": "Player"}]})");
  // The Player from the scene above is still in the world, so the error shows that the lookup does
  // not fall back to searching the world.
  engine::Instantiate(*assets->Load<engine::Template>("resources/Lonely.json"));
  EXPECT_NE(LineWith("resources/Lonely.json: /components/0/buddy: no object 'Player'"), "");
}
