#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/model/Model.h"
#include "support/LogCapture.h"
#include "support/VectorExpect.h"

namespace model_test {

inline constexpr const char* kTinyRig = "models/fixtures/TinyRig.glb";

// A world whose asset root is a fresh folder holding a copy of the committed test models, so
// a test can put data files and broken models next to them.
class ModelFixture : public ::testing::Test {
 protected:
  ModelFixture();
  ~ModelFixture() override;

  void Write(const std::string& path, const std::string& bytes) const;
  std::string ReadCommitted(const std::string& path) const;
  engine::Model* LoadModel(const std::string& path);
  // An instance of the model at `path`; null when it does not load.
  engine::GameObject* Place(const std::string& path);
  engine::Transform* Find(engine::GameObject* root, const std::string& path) const;
  int Errors() const { return log->Count(engine::LogLevel::Error); }
  std::string LineWith(std::string_view part) const;

  std::filesystem::path root;
  std::unique_ptr<engine::World> world;
  engine::AssetDatabase* assets = nullptr;
  std::unique_ptr<testing_support::LogCapture> log;
};

// Model data is single precision through a few matrices.
inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected) {
  testing_support::ExpectNear(actual, expected, 1e-4f);
}

}  // namespace model_test
