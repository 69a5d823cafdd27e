/*
 * Checks how assets are found, loaded, shared and reported when they fail, using small files that
 * each test writes under the fixture's root. A path leads to one instance: later loads, references
 * from other assets and references from scenes all get that same object, which also outlives a
 * scene switch. Loads may finish at once or on a later frame, may go through a loader chosen by
 * file extension, and give an empty reference with a logged error on failure. The layer table read
 * from the root is checked here too.
 */
#include "DataFixture.h"
#include "DataTestTypes.h"
#include "engine/data/Instantiate.h"

using datatest::Counter;
using datatest::Gadget;

TEST_F(DataFixture, AnAssetIsLoadedOnceAndSharedByEveryPathThatNamesIt) {
  Write("data/counter.json", R"({"type": "Counter", "start": 4})");
  auto first = assets->Load<Counter>("data/counter.json");
  // This spelling reduces to data/counter.json. The asset is kept under the reduced path, so no
  // second copy is made and the loaded hook runs once.
  auto second = assets->Load<Counter>("data/./extra/../counter.json");
  ASSERT_TRUE(first);
  EXPECT_EQ(first.Get(), second.Get());
  EXPECT_EQ(first->start, 4);
  EXPECT_EQ(first->loadedCalls, 1);
  EXPECT_EQ(first->AssetPath(), "data/counter.json");
  EXPECT_EQ(assets->LoadedCount(), 1u);
}

TEST_F(DataFixture, AMissingOrMistypedAssetIsAbsentWithOneErrorNamingIt) {
  Write("data/counter.json", R"({"type": "Counter"})");
  struct Case {
    std::string path;
    std::string expected;
  } cases[] = {
      {"data/nothing.json", "data/nothing.json: no asset file under"},
      {"../outside.json", "'../outside.json' is not a path of a file under the asset root"},
  };
  for (const Case& c : cases) {
    // The error count grows over the whole test, so each load is compared with the count just
    // before it.
    int before = Errors();
    EXPECT_FALSE(assets->Load<Counter>(c.path)) << c.path;
    EXPECT_EQ(Errors(), before + 1) << c.path;
    EXPECT_NE(LineWith(c.expected), "") << c.expected;
  }
  // The file itself is valid here; only the requested type is wrong, which also gives an empty
  // reference instead of a cast.
  EXPECT_FALSE(assets->Load<engine::Template>("data/counter.json"));
  EXPECT_NE(LineWith("data/counter.json: is a Counter, not a Template"), "");
}

// The two files form a cycle. While b is being read, its reference back to a must get the instance
// already under way, or loading would never end.
TEST_F(DataFixture, AssetsThatReferToEachOtherShareOneInstanceEach) {
  Write("data/a.json", R"({"type": "Counter", "start": 1, "next": "data/b.json"})");
  Write("data/b.json", R"({"type": "Counter", "start": 2, "next": "data/a.json"})");
  auto a = assets->Load<Counter>("data/a.json");
  ASSERT_TRUE(a && a->next);
  EXPECT_EQ(a->next->start, 2);
  EXPECT_EQ(a->next->next.Get(), a.Get());
  EXPECT_EQ(Errors(), 0);
}

TEST_F(DataFixture, ADataAssetKeepsItsRunTimeStateAcrossSceneSwitches) {
  Write("data/counter.json", R"({"type": "Counter", "start": 1})");
  Write(
      "scenes/One.json",
      R"({"objects": [{"name": "G", "components": [{"type": "Gadget", "counter": "data/counter.json"}]}]})");
  Write(
      "scenes/Two.json",
      R"({"objects": [{"name": "H", "components": [{"type": "Gadget", "counter": "data/counter.json"}]}]})");
  ASSERT_EQ(LoadScene("scenes/One.json"), 0);
  // A Ref and not a raw pointer, because the scene switch destroys the gadget: the Ref then tests
  // false, where a pointer would dangle.
  engine::Ref<Gadget> g = world->Find("G")->GetComponent<Gadget>();
  engine::Ref<Counter> counter = g->counter;
  // Changed only at run time. Finding 5 again from the second scene shows that the asset was not
  // read anew from its file.
  counter->hits = 5;
  ASSERT_EQ(LoadScene("scenes/Two.json"), 0);
  EXPECT_FALSE(g);
  auto* h = world->Find("H")->GetComponent<Gadget>();
  EXPECT_EQ(h->counter.Get(), counter.Get());
  EXPECT_EQ(h->counter->hits, 5);
}

TEST_F(DataFixture, ResourcesAreFoundByPathWithoutExtension) {
  Write("resources/Prefabs/Intro.json", R"({"name": "Intro"})");
  Write("resources/tuning/speed.json", R"({"type": "Counter", "start": 9})");
  // Resource names are completed with the resources folder in front and .json behind, as the path
  // in the error message below shows.
  auto intro = assets->LoadResource<engine::Template>("Prefabs/Intro");
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->RootName(), "Intro");
  EXPECT_EQ(assets->LoadResource<Counter>("tuning/speed")->start, 9);
  EXPECT_FALSE(assets->LoadResource("Prefabs/Missing"));
  EXPECT_NE(LineWith("resources/Prefabs/Missing.json: no asset file"), "");
}

namespace {

// Waits in a routine for a resource and instantiates it when it is a template.
class IntroLoader : public engine::Component {
 public:
  std::string path;
  engine::GameObject* made = nullptr;
  bool finished = false;

  // The path has to be set before the component's first frame, since the request is made from
  // here.
  void Start() override { StartRoutine(Load()); }
  engine::Routine Load() {
    auto request = GetWorld().GetSystem<engine::AssetDatabase>().LoadResourceAsync(path);
    co_await request->UntilDone();
    // An asset that failed or is not a template leaves made null, yet finished is set either way,
    // so a caller has to check both.
    if (auto t = request->Get<engine::Template>()) made = engine::Instantiate(*t);
    finished = true;
  }
};

}  // namespace

TEST_F(DataFixture, AnAsynchronousLoadCompletesOnALaterFrameAndARoutineCanWaitForIt) {
  Write("resources/Prefabs/Intro.json", R"({"name": "Intro"})");
  std::vector<std::string> order;
  // The request returns unfinished, with progress 0. The load and its callback happen inside the
  // next RunFrame, never inside this call.
  auto request = assets->LoadResourceAsync(
      "Prefabs/Intro",
      [&](const engine::Ref<engine::Asset>& a) { order.push_back(a ? "loaded" : "failed"); });
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->Progress(), 0.0f);
  world->RunFrame(0.02);
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->Get<engine::Template>());
  EXPECT_EQ(order, std::vector<std::string>{"loaded"});

  // A failed load is done as well: IsDone tells only that waiting is over, and the empty asset
  // tells that it failed.
  auto failed = assets->LoadAsync("nothing.json");
  world->RunFrame(0.02);
  EXPECT_TRUE(failed->IsDone());
  EXPECT_FALSE(failed->GetAsset());

  auto* loader = world->CreateObject("Loader")->AddComponent<IntroLoader>();
  loader->path = "Prefabs/Intro";
  world->RunFrame(0.02);  // Start asks for it
  EXPECT_FALSE(loader->finished);
  world->RunFrame(0.02);  // loaded during this frame's systems
  world->RunFrame(0.02);  // the routine sees it
  EXPECT_TRUE(loader->finished);
  ASSERT_NE(loader->made, nullptr);
  EXPECT_EQ(loader->made->Name(), "Intro");
}

// A loader turns a file into an asset or returns null with a reason in error. The database puts
// the asset's path before that reason, and it shares the result by path just as for JSON files.
TEST_F(DataFixture, FilesThatAreNotJsonLoadThroughTheLoaderOfTheirExtension) {
  Write("notes/a.txt", "12345");
  Write("notes/empty.txt", "");
  Write("art/bag.bmp", "bmp");
  assets->AddFileLoader(".txt", [](const std::filesystem::path& file, std::string& error) {
    auto size = std::filesystem::file_size(file);
    if (size == 0) {
      error = "the file is empty";
      // Both returns spell out the base pointer type, because a lambda without a declared return
      // type needs the same type from each.
      return std::unique_ptr<engine::Asset>();
    }
    auto counter = std::make_unique<Counter>();
    counter->start = static_cast<int>(size);
    return std::unique_ptr<engine::Asset>(std::move(counter));
  });
  auto a = assets->Load<Counter>("notes/a.txt");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->start, 5);
  EXPECT_EQ(a->AssetPath(), "notes/a.txt");
  EXPECT_EQ(assets->Load<Counter>("notes/a.txt").Get(), a.Get());
  EXPECT_FALSE(assets->LoadAsset("notes/empty.txt"));
  EXPECT_FALSE(assets->LoadAsset("art/bag.bmp"));
  // One error for the empty text file and one for .bmp, an extension that has no loader
  // registered.
  EXPECT_EQ(Errors(), 2);
  EXPECT_NE(LineWith("notes/empty.txt: cannot load 'notes/empty.txt': the file is empty"), "");
  EXPECT_NE(LineWith("art/bag.bmp: no loader for '.bmp' files"), "");
}

TEST_F(DataFixture, TheRootsLayersFileNamesLayersAndEachBadEntryIsOneErrorNamingItsPlace) {
  Write("layers.json", R"({"layers": {"Ground": 10, "Animal": 8, "Low": 3, "Big": 32,
                           "Word": "x", "Zone": 10}})");
  // The layers file was written after the fixture was set up, so the root is set again to have it
  // read.
  assets->SetRoot(Root());
  engine::LayerTable& layers = assets->Layers();
  EXPECT_EQ(layers.NameToLayer("Animal"), 8);
  // Ground and Zone both claim layer 10; the first keeps it and the second is refused. Animal at 8
  // is the lowest number allowed, while 3 and 32 fall outside 8 to 31.
  EXPECT_EQ(layers.NameToLayer("Ground"), 10);
  EXPECT_EQ(layers.NameToLayer("Low"), -1);
  EXPECT_EQ(layers.NameToLayer("Zone"), -1);
  for (const char* expected : {"layers.json: /layers/Low: expected a layer number from 8 to 31",
                               "layers.json: /layers/Zone: layer 10 is already named 'Ground'",
                               "layers.json: /layers/Big: expected a layer number from 8 to 31",
                               "layers.json: /layers/Word: expected a layer number, found \"x\""}) {
    EXPECT_NE(LineWith(expected), "") << expected;
  }
  // Four bad entries, one error each; the good entries in the same file still take effect.
  EXPECT_EQ(Errors(), 4);

  // Data then refers to the layers by name.
  Write("scenes/S.json", R"({"objects": [{"name": "Floor", "layer": "Animal"}]})");
  EXPECT_EQ(LoadScene("scenes/S.json"), 0);
  EXPECT_EQ(world->Find("Floor")->Layer(), 8);
}

TEST_F(DataFixture, ALayersFileThatIsNotALayerTableIsOneError) {
  // Without a "layers" key the file is refused as a whole, with a single error and none for its
  // entries.
  Write("layers.json", R"({"names": ["Ground"]})");
  assets->SetRoot(Root());
  EXPECT_EQ(Errors(), 1);
  EXPECT_NE(LineWith("layers.json: expected {\"layers\""), "");
}
