/*
 * Gives a test its own asset folder and engine world, plus short helpers to write files, load and
 * place models, and search the log. The constructor fills the folder before it creates the world
 * and then points the asset database at it, so paths passed to Write, LoadModel and Place are
 * relative to that copy. ReadCommitted is the exception and reads from the source assets.
 */
#include "ModelFixture.h"

#include <fstream>
#include <sstream>

namespace model_test {

ModelFixture::ModelFixture() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Named after suite and test, such as "ModelData.AMaskThatNamesNoBoneMovesNothing", so tests
  // don't overwrite each other's files.
  root = std::filesystem::path(SKEETER_TEST_BINARY_DIR) / "model_files" /
         (std::string(info->test_suite_name()) + "." + info->name());
  // Leftovers of an earlier run must go: the copy below has no overwrite option and fails on files
  // that exist.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "models");
  std::filesystem::copy(std::filesystem::path(SKEETER_ASSETS_DIR) / "models", root / "models",
                        std::filesystem::copy_options::recursive);
  world = std::make_unique<engine::World>(engine::WorldOptions{.echoLogToStderr = false});
  log = std::make_unique<testing_support::LogCapture>(world->GetLog());
  assets = &world->GetSystem<engine::AssetDatabase>();
  assets->SetRoot(root);
}

ModelFixture::~ModelFixture() {
  // The capture was made from the world's log, so it goes first, while that log still exists.
  log.reset();
  world.reset();
}

void ModelFixture::Write(const std::string& path, const std::string& bytes) const {
  auto file = root / path;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string ModelFixture::ReadCommitted(const std::string& path) const {
  std::ifstream in(std::filesystem::path(SKEETER_ASSETS_DIR) / path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

engine::Model* ModelFixture::LoadModel(const std::string& path) {
  return assets->Load<engine::Model>(path).Get();
}

engine::GameObject* ModelFixture::Place(const std::string& path) {
  engine::Model* model = LoadModel(path);
  return model ? engine::Instantiate(*model) : nullptr;
}

engine::Transform* ModelFixture::Find(engine::GameObject* object, const std::string& path) const {
  return object ? object->GetTransform().Find(path) : nullptr;
}

std::string ModelFixture::LineWith(std::string_view part) const {
  // Returns the first match in log order; an empty string means no line contains the text.
  for (auto& line : log->lines) {
    if (line.text.find(part) != std::string::npos) return line.text;
  }
  return {};
}

}  // namespace model_test
