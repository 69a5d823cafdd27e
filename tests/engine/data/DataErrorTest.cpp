/*
 * Feeds broken scenes and data assets to the loaders and checks that each mistake gives one error
 * naming the file and the place in it. How much survives depends on the mistake: a bad object or
 * field costs only itself and the rest of the scene loads, while a file that is no scene at all
 * leaves the old scene running. Cases sit in tables of input and expected text, and the log is
 * emptied before each one so that a match cannot come from the case before.
 */
#include "DataFixture.h"
#include "DataTestTypes.h"
#include "engine/data/Template.h"

namespace {

struct BadObject {
  // Pasted as text into the root list, so a case can bring a second root along, as the one with
  // "Plain" does. Its own mistake must still be in root 0, where the expected paths point.
  const char* object;    // the first root of the scene; a good "Fine" root follows it
  // Looked for anywhere in a log line, so it may leave out the file name or stop before the end of
  // a long list of names.
  const char* expected;  // in the one error logged
};

// Each case is the first root of scenes/Bad.json; every message names the file and place.
const BadObject kBadObjects[] = {
    {R"({"components": [{"type": "Gizmo"}]})",
     "scenes/Bad.json: /objects/0/components/0/type: unknown component type 'Gizmo'"},
    {R"({"components": [{"type": "Gadget", "speed": 1}]})",
     "scenes/Bad.json: /objects/0/components/0/speed: Gadget has no field 'speed' (fields: flag,"},
    {R"({"components": [{"type": "Gadget", "count": "many"}]})",
     "scenes/Bad.json: /objects/0/components/0/count: expected an integer, found a string"},
    {R"({"components": [{"type": "Gadget", "buddy": "Fine/Nobody"}]})",
     "scenes/Bad.json: /objects/0/components/0/buddy: no object 'Fine/Nobody' in this file"},
    {R"({"components": [{"type": "Gadget", "peer": "Plain"}]}, {"name": "Plain"})",
     "scenes/Bad.json: /objects/0/components/0/peer: 'Plain' has no Gadget component"},
    {R"({"components": [{"type": "Gadget", "onUse": [{"target": "Fine", "method": "Dance"}]}]})",
     "scenes/Bad.json: /objects/0/components/0/onUse/0/method: 'Fine' and its components "
     "(Transform, Gadget) have no method 'Dance'"},
    {R"({"components": [{"type": "Gadget", "onUse": [{"target": "Fine", "component": "Gadget",
        "method": "Dance"}]}]})",
     "/objects/0/components/0/onUse/0/method: Gadget has no method 'Dance' (methods: Ping,"},
    {R"({"components": [{"type": "Gadget", "onUse": [{"target": "Fine", "method": "SetCount",
        "arg": "x"}]}]})",
     "scenes/Bad.json: /objects/0/components/0/onUse/0/arg: expected an integer"},
    {R"({"components": [{"type": "Gadget", "onUse": [{"target": "Fine", "method": "SetCount"}]}]})",
     "/objects/0/components/0/onUse/0: method 'SetCount' takes int: give it as \"arg\""},
    {R"({"components": [{"type": "Gadget", "onUse": [{"target": "Fine", "method": "Ping",
        "arg": 1}]}]})",
     "/objects/0/components/0/onUse/0/arg: method 'Ping' takes no argument"},
    {R"({"components": [{"type": "Gadget", "mood": "Sleepy"}]})",
     "scenes/Bad.json: /objects/0/components/0/mood: 'Sleepy' is not a member of Mood (Calm, "
     "Annoyed, Furious)"},
    {R"({"colour": 3})", "scenes/Bad.json: /objects/0/colour: unknown key 'colour' (name, tag,"},
    {R"({"layer": "Lava"})", "scenes/Bad.json: /objects/0/layer: unknown layer 'Lava'"},
    {R"({"layer": 40})", "scenes/Bad.json: /objects/0/layer: layer 40 is outside 0..31"},
    {R"({"components": [{"type": "Gadget", "counter": "data/none.json"}]})",
     "scenes/Bad.json: /objects/0/components/0/counter: no asset file 'data/none.json'"},
    {R"({"components": [{"type": "Gadget", "counter": "resources/Thing.json"}]})",
     "scenes/Bad.json: /objects/0/components/0/counter: refers to a Template, expected a Counter"},
    {R"({"components": [{"type": "Fussy"}]})",
     "scenes/Bad.json: /objects/0/components/0/type: 'Fussy' cannot be made from data"},
    {R"({"components": [{"type": "Transform"}]})",
     "scenes/Bad.json: /objects/0/components/0/type: every object has its Transform"},
    {R"({"template": "resources/none.json"})",
     "scenes/Bad.json: /objects/0/template: no asset file 'resources/none.json'"},
    {R"({"template": "data/counter.json"})",
     "scenes/Bad.json: /objects/0/template: 'data/counter.json' is a Counter data asset"},
    {R"({"children": [{"name": "Kid", "persistent": true}]})",
     "scenes/Bad.json: /objects/0/children/0/persistent: only root objects can be persistent"},
    {R"({"template": "resources/Thing.json", "overrides": {"Nope": {"active": false}}})",
     "scenes/Bad.json: /objects/0/overrides/Nope: no object 'Nope' in the template instance"},
    {R"({"template": "resources/Thing.json", "overrides": {"": {"components": {"Gadget":
        {"count": 1}}}}})",
     "scenes/Bad.json: /objects/0/overrides//components/Gadget: 'Thing' has no Gadget to change"},
    {R"({"name": "X", "overrides": {}})",
     "scenes/Bad.json: /objects/0/overrides: overrides need a \"template\""},
    {R"({"children": {"name": "Kid"}})",
     "scenes/Bad.json: /objects/0/children: expected a list of objects, found an object"},
    {R"({"position": [1, 2]})", "scenes/Bad.json: /objects/0/position: expected [x, y, z]"},
    {R"(42)", "scenes/Bad.json: /objects/0: expected an object"},
};

class DataErrorTest : public DataFixture {
 protected:
  DataErrorTest() {
    // A valid Counter, for the case that uses a data asset where a template belongs; the error is
    // then about the kind and not about a missing file.
    Write("data/counter.json", R"({"type": "Counter"})");
    // With no "type" key this file is a Template. It serves the overrides cases, and the one that
    // refers to it where a Counter is expected.
    Write("resources/Thing.json", R"({"name": "Thing"})");
  }
};

}  // namespace

// LoadScene returns the number of errors, so 1 also rules out follow-up errors from the same
// mistake.
TEST_F(DataErrorTest, EachMistakeInASceneGivesOneErrorWithFileAndPlaceAndTheRestLoads) {
  for (const BadObject& c : kBadObjects) {
    log->lines.clear();
    // The fragment goes in unparsed between the brackets, and the good root after it proves that
    // loading went on past the mistake. Some cases also use "Fine" as the target of a call or
    // reference.
    Write("scenes/Bad.json", std::string(R"({"objects": [)") + c.object +
                                 R"(, {"name": "Fine", "components": [{"type": "Gadget"}]}]})");
    EXPECT_EQ(LoadScene("scenes/Bad.json"), 1) << c.object;
    EXPECT_NE(LineWith(c.expected), "")
        << "expected: " << c.expected
        << "\ngot: " << (log->lines.empty() ? "" : log->lines[0].text);
    EXPECT_NE(world->Find("Fine"), nullptr) << c.object;
    EXPECT_EQ(scenes->ActiveSceneName(), "Bad") << c.object;
  }
}

TEST_F(DataErrorTest, AFileThatIsNotASceneStopsCleanlyAndTheOldSceneStays) {
  Write("scenes/Good.json", R"({"objects": [{"name": "Fine"}]})");
  ASSERT_EQ(LoadScene("scenes/Good.json"), 0);
  const std::pair<std::string, const char*> cases[] = {
      {"{\"objects\": [\n  {\"name\": \"A\",, }\n]}",
       "scenes/Bad.json: line 2, column 16: syntax error while parsing object key"},
      {R"({"objects": {}})", "scenes/Bad.json: /objects: a scene needs a list of root objects"},
      {R"([1, 2])", "scenes/Bad.json: expected a scene {\"objects\": [...]}, found a list"},
      {"", "scenes/Bad.json: line 1, column 1: syntax error"},
      {"{\"objects\": " + std::string(600, '['),
       "scenes/Bad.json: line 1, column 524: lists and objects nest deeper than 512 levels"},
  };
  for (const auto& [text, expected] : cases) {
    log->lines.clear();
    Write("scenes/Bad.json", text);
    EXPECT_EQ(LoadScene("scenes/Bad.json"), 1) << text;
    EXPECT_NE(LineWith(expected), "")
        << "expected: " << expected << "\ngot: " << (log->lines.empty() ? "" : log->lines[0].text);
    // Unlike a bad object, these failures must not switch scenes: the good scene stays the active
    // one and its object is still there.
    EXPECT_EQ(scenes->ActiveSceneName(), "Good");
    EXPECT_NE(world->Find("Fine"), nullptr);
  }
}

TEST_F(DataErrorTest, MistakesInADataAssetNameItsFileAndTheFieldKeepsItsDefault) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type": "Counter", "strat": 3})",
       "data/bad.json: /strat: Counter has no field 'strat' (fields: start, next, spawn, owner, list)"},
      {R"({"type": "Counter", "start": 2.5})", "data/bad.json: /start: expected an integer"},
      {R"({"type": "Gizmo"})", "data/bad.json: /type: expected the name of a data asset type"},
      {R"({"type": "Gadget"})", "data/bad.json: /type: expected the name of a data asset type"},
      {R"({"type": "Template"})", "data/bad.json: /type: the type 'Template' cannot be made"},
      {R"({"type": "Counter", "owner": "Room/Lamp"})",
       "data/bad.json: /owner: a data asset cannot refer to the scene object 'Room/Lamp'"},
      {R"({"type": "Counter", "next": 7})",
       "data/bad.json: /next: expected the path of a Counter asset, found an integer"},
  };
  int index = 0;
  for (auto [text, expected] : cases) {
    log->lines.clear();
    // Every case gets a file of its own, because the database keeps loaded assets by path and
    // could answer a later case with an earlier result.
    std::string path = "data/bad" + std::to_string(index++) + ".json";
    Write(path, text);
    auto asset = assets->Load<datatest::Counter>(path);
    EXPECT_EQ(Errors(), 1) << text;
    // The table says data/bad.json, which is 13 characters long; they are replaced by the real
    // path, such as data/bad0.json.
    std::string want = std::string(expected).replace(0, 13, path);
    EXPECT_NE(LineWith(want), "") << "expected: " << want
                                  << "\ngot: " << (log->lines.empty() ? "" : log->lines[0].text);
    // A wrong type gives no asset at all. A wrong field may still leave one, and its start must
    // then be the default 0, also for the refused 2.5.
    if (asset) {
      EXPECT_EQ(asset->start, 0);
    }
  }
}

TEST_F(DataErrorTest, ObjectsNestedTooDeepAreCutWithAnError) {
  std::string deep = R"({"name": "Fine"})";
  // Wraps the object 150 times. Each wrap adds an object and a list, so the text nests about 300
  // levels deep, below the 512 at which the parser gives up; the limit on objects is what gets
  // tested.
  for (int i = 0; i < 150; ++i) deep = R"({"name": "L", "children": [)" + deep + "]}";
  Write("scenes/Deep.json", R"({"objects": [)" + deep + "]}");
  EXPECT_EQ(LoadScene("scenes/Deep.json"), 1);
  EXPECT_NE(LineWith("objects nest deeper than 100 levels"), "");
  // One object per level: the root and the 100 levels below it are kept, and everything deeper is
  // dropped with the single error.
  EXPECT_EQ(world->ObjectCount(), 101u);
}
