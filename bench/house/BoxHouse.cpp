/*
 * Loads the benchmark house and its walkable polygons from JSON, gives the target's position at a
 * time, and hands the house's boxes to the navigation builder. Both loaders pull their fields
 * through a HouseReader, which remembers the first failure and answers later reads with null or
 * zero. That lets a loader read straight on and test Ok() before it returns, so the caller gets a
 * complete result or nothing. Vertex indices are checked here for type only; PeerNavigation::Build
 * checks their range.
 */
#include "bench/house/BoxHouse.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace bench {
namespace {

using Json = nlohmann::json;

// Reads fields and reports the first problem with the file name and a JSON pointer.
class HouseReader {
 public:
  HouseReader(std::string file, Log& log) : _file(std::move(file)), _log(log) {}

  bool Ok() const { return _ok; }

  // After a failure this returns null without looking, so one bad field does not set off a string
  // of messages. A value that is not an object has no members to find, so it is reported as
  // missing the key.
  const Json* Member(const Json& object, const std::string& pointer, const char* key) {
    if (!_ok) return nullptr;
    auto it = object.find(key);
    if (it == object.end()) {
      Fail(pointer + "/" + key, "a value, but it is missing");
      return nullptr;
    }
    return &*it;
  }

  // Zero can be a real value or a failed read; only Ok() tells them apart.
  float Number(const Json& object, const std::string& pointer, const char* key) {
    const Json* value = Member(object, pointer, key);
    if (!value) return 0.0f;
    if (!value->is_number() || !std::isfinite(value->get<double>())) {
      Fail(pointer + "/" + key, "a finite number");
      return 0.0f;
    }
    return value->get<float>();
  }

  Vec3 Vector(const Json& object, const std::string& pointer, const char* key) {
    const Json* value = Member(object, pointer, key);
    if (!value) return Vec3(0.0f);
    return Vector(*value, pointer + "/" + key);
  }

  // One bad component drops the whole vector and adds its index to the pointer: a string as the
  // second number of /floor/size is reported at /floor/size/1.
  Vec3 Vector(const Json& value, const std::string& pointer) {
    if (!value.is_array() || value.size() != 3) {
      Fail(pointer, "an array of three numbers");
      return Vec3(0.0f);
    }
    Vec3 v;
    for (int i = 0; i < 3; ++i) {
      if (!value[i].is_number() || !std::isfinite(value[i].get<double>())) {
        Fail(pointer + "/" + std::to_string(i), "a finite number");
        return Vec3(0.0f);
      }
      v[i] = value[i].get<float>();
    }
    return v;
  }

  const Json* Array(const Json& object, const std::string& pointer, const char* key) {
    const Json* value = Member(object, pointer, key);
    if (value && !value->is_array()) {
      Fail(pointer + "/" + key, "an array");
      return nullptr;
    }
    return value;
  }

  // The kind is optional, and one that is not a string is ignored and leaves the field empty. A
  // size of 0 passes, so a flat box is allowed.
  HouseBox Box(const Json& value, const std::string& pointer) {
    HouseBox box;
    if (!value.is_object()) {
      Fail(pointer, "an object with center and size");
      return box;
    }
    box.center = Vector(value, pointer, "center");
    box.size = Vector(value, pointer, "size");
    auto kind = value.find("kind");
    if (kind != value.end() && kind->is_string()) box.kind = kind->get<std::string>();
    if (_ok && (box.size.x < 0.0f || box.size.y < 0.0f || box.size.z < 0.0f))
      Fail(pointer + "/size", "sizes of at least 0");
    return box;
  }

  // Only the first call logs, because later problems may just follow from the zeros returned after
  // it. Nothing sets _ok back to true, so each file needs its own reader.
  void Fail(const std::string& pointer, const std::string& expected) {
    if (!_ok) return;
    _ok = false;
    _log.Error("{}: {}: expected {}", _file, pointer.empty() ? "/" : pointer, expected);
  }

 private:
  std::string _file;
  Log& _log;
  bool _ok = true;
};

}  // namespace

Vec3 HouseTargetPath::PositionAt(float seconds) const {
  // The period must be above 0, which LoadBoxHouse enforces. With the default values, 15 s gives
  // wt = pi/2, so x = 10, y = 1.5 - 0.2 = 1.3 and z is about 0.
  float w = 2.0f * glm::pi<float>() / periodSeconds;
  float wt = w * seconds;
  return {ax * std::sin(wt), y0 + ay * std::sin(3.0f * wt), az * std::sin(2.0f * wt)};
}

Vec3 HouseTargetPath::PositionAtFrame(int fixedFrame) const {
  // Frame 0 is already 1/60 s along the path, and frame 899 is at 15 s.
  return PositionAt(static_cast<float>(fixedFrame + 1) / 60.0f);
}

// The kind of each box is dropped: walls and furniture alike become plain obstacles, in file
// order.
NavBuildInput BoxHouse::ToNavBuildInput() const {
  NavBuildInput input;
  input.agentRadius = agentRadius;
  input.floorBoxes.push_back({floor.center, floor.size});
  input.obstacles.reserve(obstacles.size());
  for (const auto& box : obstacles) input.obstacles.push_back({box.center, box.size});
  return input;
}

std::optional<BoxHouse> LoadBoxHouse(const std::filesystem::path& file, Log& log) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log.Error("{}: cannot be opened", file.string());
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    log.Error("{}: not valid JSON ({})", file.string(), e.what());
    return std::nullopt;
  }
  HouseReader r(file.string(), log);
  if (!root.is_object()) {
    r.Fail("", "an object");
    return std::nullopt;
  }

  BoxHouse house;
  // The order of these reads decides which mistake is reported when a file has several.
  if (const Json* floor = r.Member(root, "", "floor")) house.floor = r.Box(*floor, "/floor");
  house.agentRadius = r.Number(root, "", "agent_radius");
  if (const Json* obstacles = r.Array(root, "", "obstacles")) {
    // Testing Ok() in the loop stops at the first bad box instead of filling the list with empty
    // ones.
    for (size_t i = 0; i < obstacles->size() && r.Ok(); ++i)
      house.obstacles.push_back(r.Box((*obstacles)[i], "/obstacles/" + std::to_string(i)));
  }
  if (const Json* target = r.Member(root, "", "target")) {
    house.target.periodSeconds = r.Number(*target, "/target", "period_s");
    house.target.ax = r.Number(*target, "/target", "ax");
    house.target.az = r.Number(*target, "/target", "az");
    house.target.y0 = r.Number(*target, "/target", "y0");
    house.target.ay = r.Number(*target, "/target", "ay");
    house.target.radius = r.Number(*target, "/target", "radius");
    // PositionAt divides by the period, so 0 must not get through.
    if (r.Ok() && !(house.target.periodSeconds > 0.0f))
      r.Fail("/target/period_s", "a period above 0");
  }
  if (const Json* humans = r.Array(root, "", "humans")) {
    for (size_t i = 0; i < humans->size() && r.Ok(); ++i) {
      std::string pointer = "/humans/" + std::to_string(i);
      const Json& human = (*humans)[i];
      if (!human.is_object()) {
        r.Fail(pointer, "an object with spots");
        break;
      }
      const Json* spots = r.Array(human, pointer, "spots");
      // The reader has already recorded the error, so leaving the loop is enough; the check at the
      // end rejects the house.
      if (!spots) break;
      if (spots->empty()) r.Fail(pointer + "/spots", "at least one spot");
      HouseHuman h;
      for (size_t s = 0; s < spots->size() && r.Ok(); ++s)
        h.spots.push_back(r.Vector((*spots)[s], pointer + "/spots/" + std::to_string(s)));
      house.humans.push_back(std::move(h));
    }
  }
  // A failure anywhere above leaves the house partly filled, so it is thrown away whole.
  if (!r.Ok()) return std::nullopt;
  return house;
}

std::optional<engine::NavPolygonSoup> LoadHouseNavPolygons(const std::filesystem::path& file,
                                                           Log& log) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log.Error("{}: cannot be opened", file.string());
    return std::nullopt;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value, which is then
  // reported through the reader like a wrong root type.
  Json root = Json::parse(in, nullptr, false);
  HouseReader r(file.string(), log);
  if (root.is_discarded() || !root.is_object()) {
    r.Fail("", "a JSON object");
    return std::nullopt;
  }
  engine::NavPolygonSoup soup;
  if (const Json* vertices = r.Array(root, "", "vertices")) {
    for (size_t i = 0; i < vertices->size() && r.Ok(); ++i)
      soup.vertices.push_back(r.Vector((*vertices)[i], "/vertices/" + std::to_string(i)));
  }
  if (const Json* polygons = r.Array(root, "", "polygons")) {
    for (size_t i = 0; i < polygons->size() && r.Ok(); ++i) {
      const Json& polygon = (*polygons)[i];
      std::vector<int> corners;
      for (size_t k = 0; polygon.is_array() && k < polygon.size(); ++k) {
        // Entries that are not integers are left out, so the size comparison below exposes them:
        // [4, 5.5, 6] keeps two corners out of three and fails. An empty array passes here and is
        // refused by PeerNavigation::Build, which needs three corners.
        if (polygon[k].is_number_integer()) corners.push_back(polygon[k].get<int>());
      }
      if (!polygon.is_array() || corners.size() != polygon.size())
        r.Fail("/polygons/" + std::to_string(i), "an array of vertex indices");
      soup.polygons.push_back(std::move(corners));
    }
  }
  if (!r.Ok()) return std::nullopt;
  return soup;
}

// The directory is fixed at compile time; a missing file shows up only when the loader opens it.
std::filesystem::path House60NavPolygonsFile() {
  return std::filesystem::path(SKEETER_BENCH_DATA_DIR) / "house-60-navmesh.json";
}

std::filesystem::path House60File() {
  return std::filesystem::path(SKEETER_BENCH_DATA_DIR) / "house-60.json";
}

}  // namespace bench
