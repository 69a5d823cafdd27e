#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "support/LogCapture.h"

// Equal JSON, with numbers equal to within `tolerance` (rotations are renormalised on load).
::testing::AssertionResult JsonNear(const engine::Json& a, const engine::Json& b,
                                    double tolerance = 1e-5, const std::string& at = "");

// A world whose asset root is a fresh folder the test writes its files into.
class DataFixture : public ::testing::Test {
 protected:
  DataFixture();
  ~DataFixture() override;

  // Writes `text` to `path` under the root.
  void Write(const std::string& path, const std::string& text) const;
  // Loads the scene file at once (one frame) and gives the number of errors logged meanwhile.
  int LoadScene(const std::string& path);
  std::filesystem::path Root() const { return root; }
  // The first log line holding `part`, or empty.
  std::string LineWith(std::string_view part) const;
  int Errors() const { return log->Count(engine::LogLevel::Error); }

  std::filesystem::path root;
  std::unique_ptr<engine::World> world;
  engine::AssetDatabase* assets = nullptr;
  engine::SceneManager* scenes = nullptr;
  std::unique_ptr<testing_support::LogCapture> log;
};
