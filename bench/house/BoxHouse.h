#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavPolygonMesh.h"

// The benchmark house: one fixed world of boxes for benchmarks and for comparing engines.
namespace bench {

using engine::Log;
using engine::NavBuildInput;
using engine::Vec3;

// A box of the house, by centre and full size.
struct HouseBox {
  Vec3 center{0.0f};
  Vec3 size{0.0f};
  std::string kind;  // "wall", "furniture", ...
};

// A flying target's figure-eight: x = ax sin(wt), y = y0 + ay sin(3wt), z = az sin(2wt).
struct HouseTargetPath {
  float periodSeconds = 60.0f;
  float ax = 10.0f;
  float az = 7.0f;
  float y0 = 1.5f;
  float ay = 0.2f;
  float radius = 0.1f;

  Vec3 PositionAt(float seconds) const;
  // Fixed frames run at 60 a second and the target moves before frame f runs: t = (f + 1) / 60.
  Vec3 PositionAtFrame(int fixedFrame) const;
};

// Floor spots a human visits in turn (starting at spot 0, walking to 1, 2, ... and round).
struct HouseHuman {
  std::vector<Vec3> spots;
};

struct BoxHouse {
  HouseBox floor;
  std::vector<HouseBox> obstacles;
  float agentRadius = 0.4f;
  HouseTargetPath target;
  std::vector<HouseHuman> humans;

  // The floor box and every obstacle, with the house's agent radius.
  NavBuildInput ToNavBuildInput() const;
};

// Empty, with an error naming the file, the place in it and what was expected, on bad input.
std::optional<BoxHouse> LoadBoxHouse(const std::filesystem::path& file, Log& log);

// The house file kept with the benchmarks (bench/data/house-60.json).
std::filesystem::path House60File();

// The walkable polygons another engine uses for the same house (bench/data/
// house-60-navmesh.json: "vertices" and "polygons" of vertex indices), so that paths, and
// with them the sight counts, can be compared exactly.
std::optional<engine::NavPolygonSoup> LoadHouseNavPolygons(const std::filesystem::path& file,
                                                           Log& log);
std::filesystem::path House60NavPolygonsFile();

}  // namespace bench
