/*
 * Gives a data test its own engine world, a captured log and an empty folder as the asset root,
 * plus a JSON comparison that tolerates small number differences. A test writes its files with
 * Write, loads them with LoadScene or through the asset database, and then judges the outcome by
 * the error count and by LineWith.
 */
#include "DataFixture.h"

#include <cmath>
#include <fstream>

DataFixture::DataFixture() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  root = std::filesystem::path(SKEETER_TEST_BINARY_DIR) / "data_files" /
         (std::string(info->test_suite_name()) + "." + info->name());
  // The folder is named after suite and test, so tests do not share one; clearing it removes files
  // left by an earlier run.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  world = std::make_unique<engine::World>(engine::WorldOptions{.echoLogToStderr = false});
  log = std::make_unique<testing_support::LogCapture>(world->GetLog());
  assets = &world->GetSystem<engine::AssetDatabase>();
  assets->SetRoot(root);
  scenes = &world->GetSystem<engine::SceneManager>();
}

DataFixture::~DataFixture() {
  // The capture was built on the world's log, so it goes while that log still exists.
  log.reset();
  world.reset();
}

void DataFixture::Write(const std::string& path, const std::string& text) const {
  auto file = root / path;
  std::filesystem::create_directories(file.parent_path());
  // Binary mode keeps the file exactly text.size() bytes long, which the size limit tests compare.
  std::ofstream(file, std::ios::binary) << text;
}

int DataFixture::LoadScene(const std::string& path) {
  int before = Errors();
  scenes->LoadSceneFile(root / path);
  world->RunFrame(0.02);
  return Errors() - before;
}

std::string DataFixture::LineWith(std::string_view part) const {
  for (auto& line : log->lines) {
    if (line.text.find(part) != std::string::npos) return line.text;
  }
  return {};
}

::testing::AssertionResult JsonNear(const engine::Json& a, const engine::Json& b, double tolerance,
                                    const std::string& at) {
  if (a.is_number() && b.is_number()) {
    if (std::abs(a.get<double>() - b.get<double>()) <= tolerance)
      return ::testing::AssertionSuccess();
  } else if (a.is_array() && b.is_array() && a.size() == b.size()) {
    for (size_t i = 0; i < a.size(); ++i) {
      auto r = JsonNear(a[i], b[i], tolerance, at + "/" + std::to_string(i));
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  } else if (a.is_object() && b.is_object() && a.size() == b.size()) {
    // With equal sizes and each key of a found in b, b can hold no extra key.
    for (auto& [key, value] : a.items()) {
      if (!b.contains(key)) return ::testing::AssertionFailure() << at << "/" << key << " missing";
      auto r = JsonNear(value, b[key], tolerance, at + "/" + key);
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  } else if (a == b) {
    return ::testing::AssertionSuccess();
  }
  // Numbers too far apart, unequal sizes and differing types all end up here.
  return ::testing::AssertionFailure() << "at '" << at << "': " << a.dump() << " vs " << b.dump();
}
