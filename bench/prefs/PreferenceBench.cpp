#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

// A scratch directory for one benchmark run, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "skeeter-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// One durable SetInt per iteration (committed and synced before it returns).
void BM_PreferenceWrites(benchmark::State& state) {
  ScratchDir dir;
  engine::Log log;
  engine::PreferenceStore store(dir.Path() / "prefs.db", log);
  if (!store.IsDurable()) {
    state.SkipWithError("the store could not open its file");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    store.SetInt(fmt::format("level/{}/best", i % 64), i);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferenceWrites)->UseRealTime();

// Reads come from the copy loaded at open; a store the size of a played-through game.
void BM_PreferenceReads(benchmark::State& state) {
  ScratchDir dir;
  engine::Log log;
  engine::PreferenceStore store(dir.Path() / "prefs.db", log);
  constexpr int kKeys = 512;
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) {
    keys.push_back(fmt::format("level/{}/best", i));
    store.SetInt(keys.back(), i);
  }
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt(keys[i % kKeys]));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferenceReads);

}  // namespace
