/*
 * Checks that input past a limit is refused with a single error naming the culprit, and that what
 * was loaded before stays in place. The budget tests use small template files that multiply into
 * large object counts, while the file tests use oversized, special and sparse files. A test lowers
 * a limit with SetLimits, or relies on the fixed media limit, then loads and reads the captured
 * log.
 */
#include <sys/stat.h>

#include "DataFixture.h"
#include "DataTestTypes.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"

namespace {

// Pastes the roots in as raw JSON text, so callers supply the commas and may add padding.
std::string Scene(const std::string& roots) {
  return R"({"objects": [)" + roots + "]}";
}

class DataLimitsTest : public DataFixture {
 protected:
  // Template <name>N places <name>N+1 `width` times; the last one is a single object.
  void WriteTemplateTower(const std::string& name, int depth, int width) const {
    // With depth 3 and width 4, file 0 places file 1 four times, file 1 places file 2 four times
    // and file 2 has no children: 1 + 4 + 16 = 21 objects from three small files.
    for (int i = 0; i < depth; ++i) {
      std::string children;
      // The i + 1 < depth test leaves the last level childless, so no file names a template that
      // was not written.
      for (int k = 0; i + 1 < depth && k < width; ++k) {
        children += std::string(k ? ", " : "") + R"({"template": "resources/)" + name +
                    std::to_string(i + 1) + R"(.json"})";
      }
      Write("resources/" + name + std::to_string(i) + ".json",
            R"({"name": "T", "children": [)" + children + "]}");
    }
  }
};

}  // namespace

TEST_F(DataLimitsTest, AScenePastTheObjectBudgetFailsWithOneErrorNamingTheTemplates) {
  struct Case {
    const char* name;
    int depth, width;
    size_t budget;
    const char* expected;
  };
  // Ten levels of ten give 1 + 10 + ... + 10^9 = 1111111111 objects. The root "Top" is itself the
  // instance of template 0, so it adds nothing. With 25 levels the last alone has 10^24 objects,
  // too many for a 64-bit count, so that message gives no number.
  const Case cases[] = {
      {"a", 10, 10, 100'000,
       "scenes/Tower.json: builds 1111111111 objects, more than the object budget of 100000 "
       "(templates: resources/a0.json -> resources/a1.json -> resources/a2.json -> "
       "resources/a3.json -> resources/a4.json -> resources/a5.json -> resources/a6.json -> "
       "resources/a7.json -> resources/a8.json -> resources/a9.json)"},
      {"b", 25, 10, 100'000, "scenes/Tower.json: builds too many objects"},  // past 2^64
      {"c", 3, 4, 20,
       "builds 21 objects, more than the object budget of 20 (templates: resources/c0.json -> "
       "resources/c1.json -> resources/c2.json)"},
  };
  // A good scene is active first, so that a failed load has something it could damage.
  Write("scenes/Good.json", Scene(R"({"name": "Fine"})"));
  ASSERT_EQ(LoadScene("scenes/Good.json"), 0);
  for (const Case& c : cases) {
    // LineWith searches the whole log, so lines from the previous case must go.
    log->lines.clear();
    assets->SetLimits({.objects = c.budget});
    WriteTemplateTower(c.name, c.depth, c.width);
    Write("scenes/Tower.json",
          Scene(R"({"name": "Top", "template": "resources/)" + std::string(c.name) + "0.json\"}"));
    EXPECT_EQ(LoadScene("scenes/Tower.json"), 1) << c.name;
    EXPECT_NE(LineWith(c.expected), "") << (log->lines.empty() ? "" : log->lines[0].text);
    EXPECT_EQ(scenes->ActiveSceneName(), "Good") << "the old scene stays";
    // Only "Fine" is left: the refused tower left no half-built objects behind.
    EXPECT_EQ(world->ObjectCount(), 1u);
  }
}

TEST_F(DataLimitsTest, ASceneOfPlainObjectsCountsEveryOneAndOneAtTheBudgetLoads) {
  std::string roots;
  for (int i = 0; i < 30; ++i) roots += std::string(i ? ", " : "") + R"({"name": "O"})";
  // Thirty "O" objects, "P" and its two nameless children make 33, so empty objects count too.
  Write("scenes/Wide.json", Scene(roots + R"(, {"name": "P", "children": [{}, {}]})"));
  assets->SetLimits({.objects = 32});
  EXPECT_EQ(LoadScene("scenes/Wide.json"), 1);
  EXPECT_NE(LineWith("scenes/Wide.json: builds 33 objects, more than the object budget of 32"), "");
  EXPECT_EQ(LineWith("templates:"), "") << "no templates to name";
  // An exact fit loads; only going past the budget is an error.
  assets->SetLimits({.objects = 33});
  EXPECT_EQ(LoadScene("scenes/Wide.json"), 0);
  EXPECT_EQ(world->ObjectCount(), 33u);
}

TEST_F(DataLimitsTest, AnInstancePastTheBudgetIsRefusedWithOneErrorThenQuietly) {
  // Four levels of ten make 1 + 10 + 100 + 1000 = 1111 objects, over the budget of 500, while the
  // part from t1 down has 111 and fits.
  WriteTemplateTower("t", 4, 10);
  assets->SetLimits({.objects = 500});
  auto tower = assets->Load<engine::Template>("resources/t0.json");
  ASSERT_TRUE(tower) << "loading it builds nothing";
  EXPECT_EQ(tower->ObjectCount(), 1111u);
  EXPECT_EQ(engine::Instantiate(*tower), nullptr);
  // This second try is refused as well but logs nothing, so the error count below stays at 1.
  EXPECT_EQ(engine::Instantiate(*tower), nullptr);
  EXPECT_EQ(Errors(), 1);
  EXPECT_NE(LineWith("resources/t0.json: not instantiated: it builds 1111 objects, more than the "
                     "object budget of 500 (templates: resources/t1.json -> resources/t2.json -> "
                     "resources/t3.json)"),
            "");
  auto small = assets->Load<engine::Template>("resources/t1.json");
  EXPECT_NE(engine::Instantiate(*small), nullptr) << "111 objects fit";
  // These are the objects of the t1 instance alone; the two refusals left nothing.
  EXPECT_EQ(world->ObjectCount(), 111u);
}

TEST_F(DataLimitsTest, FilesThatAreNotRegularOrTooLargeAreRefusedWhereTheyAreNamed) {
  Write("scenes/Good.json", Scene(R"({"name": "Fine"})"));
  ASSERT_EQ(LoadScene("scenes/Good.json"), 0);
  std::filesystem::create_directories(root / "data/folder.json");
  // Opening a pipe for reading blocks until a writer comes, and /dev/zero never ends, so a loader
  // that read either would hang the test instead of failing it.
  mkfifo((root / "data/pipe.json").c_str(), 0600);
  std::filesystem::create_symlink("/dev/zero", root / "data/zero.json");
  const std::string padding(2000, ' ');  // data/big.json is 2031 bytes, resources/big 2013
  Write("data/big.json", R"({"type": "Counter", "start": 1})" + padding);
  Write("resources/big.json", R"({"name": "B"})" + padding);
  std::filesystem::create_directories(root / "scenes/Folder.json");
  // The scenes/Bad.json files written below stay under 1000 bytes themselves, so the error
  // concerns the file they name.
  assets->SetLimits({.fileBytes = 1000});
  const std::pair<std::string, const char*> cases[] = {
      {R"({"components": [{"type": "Gadget", "counter": "data/big.json"}]})",
       "scenes/Bad.json: /objects/0/components/0/counter: 'data/big.json' is 2031 bytes, more "
       "than the limit of 1000 bytes"},
      {R"({"components": [{"type": "Gadget", "counter": "data/pipe.json"}]})",
       "/objects/0/components/0/counter: no asset file 'data/pipe.json'"},
      {R"({"components": [{"type": "Gadget", "counter": "data/zero.json"}]})",
       "/objects/0/components/0/counter: no asset file 'data/zero.json'"},
      {R"({"components": [{"type": "Gadget", "counter": "data/folder.json"}]})",
       "/objects/0/components/0/counter: no asset file 'data/folder.json'"},
      {R"({"template": "resources/big.json"})",
       "scenes/Bad.json: /objects/0/template: 'resources/big.json' is 2013 bytes"},
  };
  for (const auto& [object, expected] : cases) {
    log->lines.clear();
    Write("scenes/Bad.json", Scene(object + R"(, {"name": "Fine"})"));
    EXPECT_EQ(LoadScene("scenes/Bad.json"), 1) << object;
    EXPECT_NE(LineWith(expected), "")
        << expected << "\ngot: " << (log->lines.empty() ? "" : log->lines[0].text);
  }
  log->lines.clear();
  // The padding sits where JSON allows whitespace, so size is the only thing wrong: 13 + 16 + 2000
  // + 2 = 2031 bytes.
  std::string huge = Scene(R"({"name": "Fine"})" + padding);
  Write("scenes/Huge.json", huge);
  EXPECT_EQ(LoadScene("scenes/Huge.json"), 1);
  EXPECT_NE(LineWith("scenes/Huge.json: is " + std::to_string(huge.size()) +
                     " bytes, more than the limit of 1000 bytes"),
            "");
  EXPECT_EQ(LoadScene("scenes/Folder.json"), 1);
  EXPECT_NE(LineWith("scenes/Folder.json: is a directory"), "");
  // A scene with a refused reference can still open, whereas a refused scene file leaves the
  // active scene alone.
  EXPECT_EQ(scenes->ActiveSceneName(), "Bad") << "the last good load stays";
}

TEST_F(DataLimitsTest, AFileForALoaderIsHeldToTheMediaLimitBeforeTheLoaderReadsIt) {
  // Counts loader calls; a final value of 1 means huge.bin was turned away before its loader ran.
  int reads = 0;
  assets->AddFileLoader(".bin", [&reads](const std::filesystem::path&, std::string&) {
    ++reads;
    return std::make_unique<datatest::Counter>();
  });
  Write("data/small.bin", "x");
  Write("data/huge.bin", "");
  // Sparse: the size without the disk space.
  std::filesystem::resize_file(root / "data/huge.bin", engine::FileReader::kMediaLimit + 1);
  EXPECT_TRUE(assets->LoadAsset("data/small.bin"));
  EXPECT_FALSE(assets->LoadAsset("data/huge.bin"));
  EXPECT_EQ(reads, 1);
  // 64 MiB is 67108864 bytes, and the file is one byte longer.
  EXPECT_NE(LineWith("'data/huge.bin' is 67108865 bytes, more than the limit of 64 MiB"), "");
}
