// Fuzz harness for the data loaders: feeds mutated scene, template and data-asset files from
// a seed corpus to a fresh world each run, for a bounded time. A run passes when nothing
// crashes or hangs; errors in the data are expected and only counted. The input of the run
// in progress is kept in <work>/last-input.json, so a crash can be replayed.
//
//   engine_data_fuzz --seconds 20 --seed 1 --work /tmp/fuzz --corpus fuzz/engine/data/corpus
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "DataTestTypes.h"
#include "engine/core/CallList.h"
#include "engine/core/FileReader.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataWriter.h"
#include "engine/data/Instantiate.h"
#include "engine/data/JsonFile.h"
#include "engine/data/SceneManager.h"

namespace fuzz {

// The loaders are fed files that use the data tests' own types (datatest::Gadget, Counter).
using namespace datatest;

// ---------------------------------------------------------------------------------------

struct Options {
  // The loop ends at whichever limit is reached first, this one or iterations.
  double seconds = 10;
  // Negative means no limit on the number of runs.
  long iterations = -1;
  // Seeds the mutation generator and also each run's World.
  uint64_t seed = 1;
  // Setup deletes this folder with everything in it, so it must not point at anything worth
  // keeping.
  std::filesystem::path work = "fuzz_work";
  std::vector<std::filesystem::path> corpora;
};

struct SeedFile {
  // The path also steers Exercise: files under scenes/ are loaded as scenes, the others as assets.
  std::string path;  // relative to the asset root
  std::string text;
};

// Caps both the seed files read and the text after each mutation, at 262144 bytes.
constexpr size_t kMaxInput = 256 * 1024;

// Keys, type and method names, object paths and asset paths for the mutated files, used both as
// object keys and as values. Some paths climb out of the root, are absolute or hold an empty
// segment.
const char* const kWords[] = {"name",
                              "tag",
                              "layer",
                              "active",
                              "persistent",
                              "position",
                              "rotation",
                              "scale",
                              "components",
                              "children",
                              "template",
                              "overrides",
                              "type",
                              "Gadget",
                              "Counter",
                              "Transform",
                              "Template",
                              "Asset",
                              "Component",
                              "enabled",
                              "target",
                              "component",
                              "method",
                              "arg",
                              "onUse",
                              "buddy",
                              "peer",
                              "anchor",
                              "counter",
                              "spawn",
                              "gadgetTemplate",
                              "numbers",
                              "steps",
                              "main",
                              "mood",
                              "Furious",
                              "Sleepy",
                              "Ping",
                              "SetActive",
                              "SetCount",
                              "SetBuddy",
                              "SetLabel",
                              "DestroySelf",
                              "Spawn",
                              "resources/Thing.json",
                              "resources/Holder.json",
                              "resources/Loop.json",
                              "data/counter.json",
                              "data/other.json",
                              "scenes/Everything.json",
                              "Room",
                              "Room/Lamp",
                              "Room/Lamp:Gadget",
                              "Thing/Arm",
                              "Holder/Inner/Arm",
                              ":",
                              ":Gadget",
                              "../x.json",
                              "/abs.json",
                              "a//b.json",
                              "Water",
                              "Default",
                              "#FF00FF",
                              "#F",
                              "",
                              ".",
                              "",
                              "objects",
                              "list",
                              "next",
                              "start"};

// Fragments that upset a parser or a number conversion: unpaired brackets and quotes, comment
// marks, 1e39 (beyond float), -1e309 (beyond double), 2147483648 (one past a 32-bit int) and bytes
// that are not valid UTF-8.
const char* const kTokens[] = {"{",    "}",      "[",          "]",     "\"",      ":",
                               ",",    "null",   "true",       "false", "-1",      "0",
                               "1e39", "-1e309", "2147483648", "0.5",   "\\u0000", "/*",
                               "*/",   "//",     "\n",         "\"\\",  "\xff",    "\xc3\x28"};

// Setup must succeed before Run, because Run and MutateStructure pick from _seeds and rely on it
// not being empty. Random choices in the mutations all draw from _rng, so adding or reordering a
// draw changes every input that follows for a given seed.
class Fuzzer {
 public:
  explicit Fuzzer(const Options& o) : _o(o), _rng(o.seed) {}

  bool Setup();
  void Run();

 private:
  // A uniform index from 0 to n - 1. Zero is handled apart because n - 1 would wrap around to the
  // largest size_t.
  size_t Pick(size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(_rng);
  }
  std::string Word() { return kWords[Pick(std::size(kWords))]; }
  std::string Mutate(std::string text);
  void MutateBytes(std::string& text);
  bool MutateStructure(std::string& text);
  engine::Json RandomValue(const std::vector<engine::Json*>& nodes);
  void Exercise(const SeedFile& seed, const std::string& input);
  void WriteFile(const std::string& path, const std::string& text) const;

  Options _o;
  std::mt19937_64 _rng;
  std::vector<SeedFile> _seeds;
  long _runs = 0;
  long _dataErrors = 0;
};

bool Fuzzer::Setup() {
  std::filesystem::remove_all(_o.work);
  for (const auto& corpus : _o.corpora) {
    std::error_code ec;
    // With the error code, a missing or unreadable folder ends the loop instead of throwing; it
    // adds no further seeds.
    for (auto it = std::filesystem::recursive_directory_iterator(corpus, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file() || it->path().extension() != ".json") continue;
      auto read = engine::FileReader::Read(it->path(), kMaxInput);
      if (!read) continue;
      // Relative to its corpus and with forward slashes, so that corpus/scenes/A.json becomes
      // scenes/A.json. The same relative path in two corpora gives two seeds, and the later file
      // is the one left in the work folder.
      std::string rel = it->path().lexically_relative(corpus).generic_string();
      _seeds.push_back({rel, read.bytes});
      // All seeds are laid out in the work folder, so references from one file to another can
      // resolve.
      WriteFile(rel, read.bytes);
    }
  }
  if (_seeds.empty()) {
    std::fprintf(stderr, "engine_data_fuzz: no seed files in the corpus folders\n");
    return false;
  }
  return true;
}

void Fuzzer::WriteFile(const std::string& path, const std::string& text) const {
  auto file = _o.work / path;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string Fuzzer::Mutate(std::string text) {
  // One to four rounds. Half of them go straight to the bytes; the rest try a structural edit and
  // fall back to the bytes when the text does not parse, as can happen after an earlier byte edit.
  for (size_t n = 1 + Pick(4); n > 0; --n) {
    if (Pick(2) == 0 || !MutateStructure(text)) MutateBytes(text);
    // Cutting may leave broken JSON, which is as good an input as any other.
    if (text.size() > kMaxInput) text.resize(kMaxInput);
  }
  return text;
}

void Fuzzer::MutateBytes(std::string& text) {
  // The end of the text is included, so an insertion can append, and an empty text still gives a
  // valid position.
  size_t at = Pick(text.size() + 1);
  switch (Pick(5)) {
    case 0:
      // Flips a single bit of one byte.
      if (!text.empty()) text[Pick(text.size())] ^= static_cast<char>(1 << Pick(8));
      break;
    case 1:
      text.erase(std::min(at, text.size()), 1 + Pick(16));
      break;
    case 2:
      text.insert(at, kTokens[Pick(std::size(kTokens))]);
      break;
    case 3: {
      size_t from = Pick(text.size() + 1);
      // A chunk of up to 64 bytes is repeated elsewhere; from may equal the size, in which case
      // the chunk is empty.
      std::string chunk = text.substr(from, 1 + Pick(64));
      text.insert(at, chunk);
      break;
    }
    default:
      text.insert(at, "\"" + Word() + "\"");
      break;
  }
}

engine::Json Fuzzer::RandomValue(const std::vector<engine::Json*>& nodes) {
  // Cases 8 and 9 both land in the default, so a word comes up twice as often as any other kind.
  switch (Pick(10)) {
    case 0:
      return nullptr;
    case 1:
      return Pick(2) == 0;
    case 2:
      // Runs from -5 to 64.
      return static_cast<int64_t>(Pick(70)) - 5;
    case 3:
      // Nearly all of this range is too large for a float, whose limit is about 3.4e38.
      return std::uniform_real_distribution<double>(-1e40, 1e40)(_rng);
    case 4:
      return engine::Json::array({Pick(4), 0.5, -2});
    case 5:
      return engine::Json::object();
    case 6:
      return engine::Json::array();
    case 7:
      return *nodes[Pick(nodes.size())];  // a copy of another part of the file
    default:
      return Word();
  }
}

bool Fuzzer::MutateStructure(std::string& text) {
  // The flags turn exceptions off and let comments through; a failed parse comes back as a
  // discarded value.
  engine::Json doc = engine::Json::parse(text, nullptr, false, true);
  if (doc.is_discarded()) return false;
  std::vector<engine::Json*> nodes{&doc};
  // Breadth-first over a vector that grows during the loop, hence the index instead of iterators.
  // The limit is checked before a node is expanded, so one with many children can take the list
  // past 4096.
  for (size_t i = 0; i < nodes.size() && nodes.size() < 4096; ++i) {
    if (nodes[i]->is_structured()) {
      for (auto& child : *nodes[i]) nodes.push_back(&child);
    }
  }
  engine::Json& node = *nodes[Pick(nodes.size())];
  // One edit per call: replacing or erasing a node can leave other pointers in nodes dangling, so
  // they must not be used afterwards.
  switch (Pick(4)) {
    case 0:
      node = RandomValue(nodes);
      break;
    case 1:
      if (node.is_object() && !node.empty()) {
        auto it = node.begin();
        std::advance(it, Pick(node.size()));
        node.erase(it);
      } else if (node.is_array() && !node.empty()) {
        node.erase(Pick(node.size()));
      }
      break;
    case 2:
      // The right side of the assignment is evaluated first, so the value is copied before the new
      // key changes the object. An existing key is overwritten.
      if (node.is_object()) node[Word()] = RandomValue(nodes);
      if (node.is_array()) node.push_back(RandomValue(nodes));
      break;
    default:
      // Points the object at some seed file, possibly the very one being mutated, so templates can
      // end up referring to themselves.
      if (node.is_object()) node["template"] = _seeds[Pick(_seeds.size())].path;
      break;
  }
  // Written compact or with an indent of 2. The replace handler substitutes invalid UTF-8, where
  // the strict default would throw.
  text = doc.dump(Pick(2) == 0 ? -1 : 2, ' ', false, engine::Json::error_handler_t::replace);
  return true;
}

void Fuzzer::Exercise(const SeedFile& seed, const std::string& input) {
  // The mutated text takes the seed's place on disk, so other files that refer to this path meet
  // it too. The last line of the method puts the original back.
  WriteFile(seed.path, input);
  engine::World world(engine::WorldOptions{.seed = _o.seed, .echoLogToStderr = false});
  auto& assets = world.GetSystem<engine::AssetDatabase>();
  assets.SetRoot(_o.work);
  auto& scenes = world.GetSystem<engine::SceneManager>();
  if (seed.path.starts_with("scenes/")) {
    scenes.LoadSceneFile(_o.work / seed.path);
    world.RunFrame(0.02);
  } else {
    engine::Ref<engine::Asset> asset = assets.LoadAsset(seed.path);
    if (auto t = asset.As<engine::Template>()) {
      // Three ways of building are tried: the template as it stands, the template at a given
      // position and rotation, and a copy of the object just made, if there is one.
      engine::GameObject* a = engine::Instantiate(*t);
      engine::Instantiate(*t, engine::Vec3(1, 2, 3), engine::Quat(1, 0, 0, 0));
      if (a) engine::Instantiate(*a);
    }
    scenes.LoadSceneAsync("Everything");
    world.RunFrame(0.02);
    world.RunFrame(0.02);
  }
  // Runs the calls the mutated data wired up; the frame after it lets the world carry on from
  // whatever they did.
  for (auto* g : world.FindObjectsOfType<Gadget>(true)) g->onUse.Invoke();
  world.RunFrame(0.02);

  // What was built goes out to a file and back in.
  engine::DataWriter writer(assets);
  engine::Json written = writer.WriteScene(world.Roots());
  writer.Save(written, _o.work / "scenes/Written.json");
  scenes.LoadScene("Written");
  world.RunFrame(0.02);
  // The database belongs to this run's world, so its count is added once per run.
  _dataErrors += assets.ErrorCount();
  WriteFile(seed.path, seed.text);
}

void Fuzzer::Run() {
  auto begin = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  };
  // Both limits are tested between runs, so a run in progress is finished even when the time is
  // up.
  while ((_o.iterations < 0 || _runs < _o.iterations) && elapsed() < _o.seconds) {
    const SeedFile& seed = _seeds[Pick(_seeds.size())];
    std::string input = Mutate(seed.text);
    // The first line names the seed and the rest is the mutated text. The file is closed before
    // Exercise starts, so it is complete if that run crashes.
    WriteFile("last-input.json", seed.path + "\n" + input);
    Exercise(seed, input);
    ++_runs;
  }
  std::printf("engine_data_fuzz: %ld runs in %.1f s (seed %llu), %ld data errors reported\n", _runs,
              elapsed(), static_cast<unsigned long long>(_o.seed), _dataErrors);
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--seconds") {
      // Text that is not a number gives 0, which ends the loop before its first run.
      o.seconds = std::atof(value);
    } else if (flag == "--iterations") {
      o.iterations = std::atol(value);
    } else if (flag == "--seed") {
      o.seed = std::strtoull(value, nullptr, 10);
    } else if (flag == "--work") {
      o.work = value;
    } else if (flag == "--corpus") {
      o.corpora.emplace_back(value);
    } else {
      return false;
    }
  }
  // The program name plus whole flag and value pairs make argc odd; an argc of 4 means the last
  // flag lacks its value.
  return argc % 2 == 1 && !o.corpora.empty();
}

}  // namespace fuzz

int main(int argc, char** argv) {
  fuzz::Options options;
  if (!fuzz::ParseArgs(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: engine_data_fuzz --corpus DIR [--corpus DIR] [--seconds S] "
                 "[--iterations N] [--seed N] [--work DIR]\n");
    // Bad arguments and an empty corpus both exit with 2. Data errors leave the exit code at 0,
    // since they are only reported.
    return 2;
  }
  fuzz::Fuzzer fuzzer(options);
  if (!fuzzer.Setup()) return 2;
  fuzzer.Run();
  return 0;
}
