/*
 * Checks that likely mistakes in data files still load but leave one warning that names the file
 * and the place. A table of odd root objects is run through one scene file, and further tests
 * cover repeated keys in scenes and assets and the warnings of templates. The tests filter the
 * captured log by level, so a warning and an error cannot be mistaken for each other.
 */
#include "DataFixture.h"
#include "DataTestTypes.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"

namespace {

// The expected text is only a part of the warning, so some cases leave out the file name or the
// end. In a place such as /objects/0/overrides//name, the double slash comes from the empty
// override key "", which leaves nothing between the two slashes.
struct Suspicious {
  const char* object;    // the first root of scenes/Odd.json
  const char* expected;  // in the one warning
};

// Each loads (no error), with one warning naming the file and the place.
const Suspicious kSuspicious[] = {
    {R"({"name": "Lamp/Shade"})",
     "scenes/Odd.json: /objects/0/name: the name 'Lamp/Shade' holds '/', which object paths use "
     "between names; no path can name this object"},
    {R"({"name": "Lamp:Light"})",
     "/objects/0/name: the name 'Lamp:Light' holds ':', which object paths use before a "
     "component type"},
    {R"({"name": "Room", "children": [{"name": "a/b:c"}]})",
     "/objects/0/children/0/name: the name 'a/b:c' holds '/'"},
    {R"({"template": "resources/Thing.json", "overrides": {"": {"name": "x:y"}}})",
     "/objects/0/overrides//name: the name 'x:y' holds ':'"},
    {R"({"name": "Twice", "tag": "A", "tag": "B"})",
     "scenes/Odd.json: /objects/0/tag: this key is given more than once in its object; the last "
     "one is used"},
    {R"({"name": "Deep", "components": [{"type": "Gadget", "numbers": [1], "count": 1,
        "steps": [{"move": 1}, {"label": "x", "label": "y"}]}]})",
     "scenes/Odd.json: /objects/0/components/0/steps/1/label: this key is given more than once"},
    {R"({"name": "Neg", "components": [{"type": "Gadget", "ratio": -1}]})",
     "scenes/Odd.json: /objects/0/components/0/ratio: a negative ratio"},
    {R"({"template": "resources/Thing.json", "overrides": {"": {"components": {"Gadget":
        {"ratio": -2}}}}})",
     "scenes/Odd.json: /objects/0/overrides//components/Gadget/ratio: a negative ratio"},
};

class DataWarningTest : public DataFixture {
 protected:
  DataWarningTest() {
    // Written before each test, since two of the table's cases place this template and override
    // its Gadget or its name.
    Write("resources/Thing.json", R"({"name": "Thing", "components": [{"type": "Gadget"}]})");
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (auto& line : log->lines) {
      if (line.level == engine::LogLevel::Warning) out.push_back(line.text);
    }
    return out;
  }
};

}  // namespace

TEST_F(DataWarningTest, LikelyMistakesLoadWithOneWarningNamingTheFileAndPlace) {
  for (const Suspicious& c : kSuspicious) {
    // Without this, warnings of earlier cases would add to the count of one expected below.
    log->lines.clear();
    Write("scenes/Odd.json", std::string(R"({"objects": [)") + c.object + "]}");
    EXPECT_EQ(LoadScene("scenes/Odd.json"), 0) << c.object;
    auto warnings = Warnings();
    // An assertion, because the next check reads warnings[0].
    ASSERT_EQ(warnings.size(), 1u) << c.object;
    EXPECT_NE(warnings[0].find(c.expected), std::string::npos)
        << "expected: " << c.expected << "\ngot: " << warnings[0];
    EXPECT_EQ(scenes->ActiveSceneName(), "Odd");
  }
}

TEST_F(DataWarningTest, TheLastOfTwiceGivenKeysIsUsedAndPlainFilesAreQuiet) {
  // Only the repeated "name" may warn; the plain object and its child show that ordinary content
  // adds nothing to the count.
  Write("scenes/Odd.json", R"({"objects": [{"name": "First", "name": "Second"},
                                           {"name": "Plain", "children": [{"name": "Kid"}]}]})");
  EXPECT_EQ(LoadScene("scenes/Odd.json"), 0);
  EXPECT_NE(world->Find("Second"), nullptr);
  EXPECT_EQ(Warnings().size(), 1u);
  // Drops the scene's warning so that the count below covers the asset file alone.
  log->lines.clear();
  Write("data/twice.json", R"({"type": "Counter", "start": 1, "start": 4})");
  auto counter = assets->Load<datatest::Counter>("data/twice.json");
  ASSERT_TRUE(counter);
  // The later value, 4, replaces the earlier 1.
  EXPECT_EQ(counter->start, 4);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("data/twice.json: /start: this key is given more than once"),
            std::string::npos);
}

TEST_F(DataWarningTest, ATemplatesWarningsShowAtItsFirstInstanceOnly) {
  Write("resources/Odd.json",
        R"({"name": "Odd", "components": [{"type": "Gadget", "ratio": -1}]})");
  auto odd = assets->Load<engine::Template>("resources/Odd.json");
  ASSERT_TRUE(odd);
  auto* first = engine::Instantiate(*odd);
  // The second instance has the same negative ratio, yet the count below stays at one warning.
  engine::Instantiate(*odd);
  ASSERT_EQ(Warnings().size(), 1u);
  // The place starts at /components, not /objects/0, because a template file holds a single object
  // at its top.
  EXPECT_NE(Warnings()[0].find("resources/Odd.json: /components/0/ratio: a negative ratio"),
            std::string::npos);
  EXPECT_EQ(first->GetComponent<datatest::Gadget>()->validations, 1);
}
