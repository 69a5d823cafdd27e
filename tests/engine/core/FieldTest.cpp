/*
 * Checks that described fields can be read from JSON and written back, covering scalars, enums,
 * vectors, colours, layer masks, references, lists and nested records. Everything registers its
 * fields under their JSON names; ReadAll looks up the field for each key and calls its reader, and
 * WriteAll calls the writers of all fields. Whatever depends on the world goes through
 * NameContext, which finds objects by name, maps layer names and gathers errors. An error carries
 * a JSON pointer such as /speeds/1/jump to the spot that failed.
 */
#include <gtest/gtest.h>

#include "engine/core/Field.h"
#include "engine/core/World.h"

namespace demo {

// The values have gaps, so a member's position in the list can't stand in for its value.
enum class Mood { Calm = 0, Annoyed = 3, Furious = 7 };
SKEETER_ENUM(Mood, Calm, Annoyed, Furious)

struct Speed {
  float move = 0;
  float turn = 0;
  SKEETER_RECORD(Speed)
};
SKEETER_DESCRIBE_RECORD(Speed) {
  r.Field("move", &Speed::move).Field("turn", &Speed::turn);
}

struct Everything : engine::Component {
  SKEETER_TYPE(Everything, engine::Component)
 public:
  bool flag = false;
  int count = 0;
  float ratio = 0;
  std::string label;
  Mood mood = Mood::Calm;
  engine::Vec2 size{0};
  engine::Vec3 offset{0};
  engine::Quat turn{1, 0, 0, 0};
  engine::Color tint;
  engine::LayerMask mask;
  engine::Ref<engine::GameObject> buddy;
  engine::Ref<engine::Transform> anchor;
  std::vector<int> numbers;
  std::vector<Speed> speeds;
  Speed sprint;
};
SKEETER_REGISTER(Everything) {
  t.Field("flag", &Everything::flag)
      .Field("count", &Everything::count)
      .Field("ratio", &Everything::ratio)
      .Field("label", &Everything::label)
      .Field("mood", &Everything::mood)
      .Field("size", &Everything::size)
      .Field("offset", &Everything::offset)
      .Field("turn", &Everything::turn)
      .Field("tint", &Everything::tint)
      .Field("mask", &Everything::mask)
      .Field("buddy", &Everything::buddy)
      .Field("anchor", &Everything::anchor)
      .Field("numbers", &Everything::numbers)
      .Field("speeds", &Everything::speeds)
      .Field("sprint", &Everything::sprint);
}

}  // namespace demo

namespace {

// References by object name, for these tests.
class NameContext : public engine::FieldContext {
 public:
  explicit NameContext(engine::World& w) : _world(w) {}
  std::vector<std::string> errors;
  void Error(const std::string& pointer, const std::string& message) override {
    errors.push_back(pointer + ": " + message);
  }
  engine::Ref<engine::Object> ResolveReference(const engine::Json& v, const engine::TypeInfo& t,
                                               const std::string& p) override {
    // A value that is not a string counts as not found, the same as a name no object has.
    engine::GameObject* o = v.is_string() ? _world.Find(v.get<std::string>()) : nullptr;
    if (!o) {
      Error(p, "not found");
      return {};
    }
    if (t.IsA(engine::GameObject::StaticType())) return engine::Ref<engine::Object>(o);
    // The field's type picks the component: anchor gets friend's Transform, though the JSON only
    // names the object.
    return engine::Ref<engine::Object>(o->GetComponent(t));
  }
  // A component is written as its object's name, which ResolveReference can turn back by the
  // field's type. A null target fails both casts and becomes JSON null.
  engine::Json WriteReference(const engine::Object* target, const engine::TypeInfo&) override {
    if (auto* o = dynamic_cast<const engine::GameObject*>(target)) return o->Name();
    if (auto* c = dynamic_cast<const engine::Component*>(target)) return c->Name();
    return nullptr;
  }
  // -1 means no such layer and leads to the unknown layer error.
  int LayerFromName(const std::string& name) override { return name == "Animal" ? 8 : -1; }

 private:
  engine::World& _world;
};

void ReadAll(engine::Object& o, const engine::Json& j, engine::FieldContext& ctx) {
  for (auto& [k, v] : j.items()) {
    const engine::FieldInfo* f = o.GetType().FindField(k);
    // An ASSERT returns from this helper only; the calling test carries on.
    ASSERT_NE(f, nullptr) << k;
    f->read(&o, v, ctx, "/" + k);
  }
}

engine::Json WriteAll(const engine::Object& o, engine::FieldContext& ctx) {
  engine::Json out;
  for (auto* f : o.GetType().AllFields()) out[f->name] = f->write(&o, ctx);
  return out;
}

}  // namespace

TEST(Fields, EveryKindReadsAndRoundTrips) {
  engine::World world(engine::WorldOptions{.echoLogToStderr = false});
  // Must exist before the read, because buddy and anchor are looked up while reading.
  world.CreateObject("friend");
  auto* e = world.CreateObject("e")->AddComponent<demo::Everything>();
  NameContext ctx(world);
  auto data = engine::Json::parse(R"({
    "flag": true, "count": 42, "ratio": 0.25, "label": "hi", "mood": "Furious",
    "size": [1, 2], "offset": [1, 2, 3], "turn": [0, 90, 0], "tint": "#FF000080",
    "mask": ["Animal", 0], "buddy": "friend", "anchor": "friend", "numbers": [3, 1, 2],
    "speeds": [{"move": 1.5}, {"move": 2, "turn": 90}], "sprint": {"turn": 5}
  })");
  ReadAll(*e, data, ctx);
  EXPECT_TRUE(ctx.errors.empty()) << ctx.errors[0];
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->count, 42);
  EXPECT_EQ(e->mood, demo::Mood::Furious);
  // The turn is given as angles in degrees; 90 about y swings forward onto +x.
  EXPECT_NEAR((e->turn * engine::kForward).x, 1.0f, 1e-5f);
  // The last two hex digits are alpha: 80 hex is 128.
  EXPECT_NEAR(e->tint.a, 128 / 255.0f, 1e-6f);
  // Animal is layer 8 and the bare 0 is layer 0, so bits 8 and 0 are set: 257.
  EXPECT_EQ(e->mask.bits, (1u << 8) | 1u);
  EXPECT_EQ(e->buddy.Get(), world.Find("friend"));
  EXPECT_EQ(e->anchor.Get(), &world.Find("friend")->GetTransform());
  EXPECT_EQ(e->speeds.size(), 2u);
  EXPECT_EQ(e->speeds[1].turn, 90);
  EXPECT_EQ(e->sprint.turn, 5);

  // Write everything out and read it into a fresh component: the same values come back.
  engine::Json written = WriteAll(*e, ctx);
  auto* copy = world.CreateObject("copy")->AddComponent<demo::Everything>();
  ReadAll(*copy, written, ctx);
  EXPECT_TRUE(ctx.errors.empty());
  // Compared as JSON, which covers every registered field without a list of them here.
  EXPECT_EQ(WriteAll(*copy, ctx), written);
  EXPECT_EQ(written["mood"], "Furious");
}

TEST(Fields, WrongValuesNameThePlaceAndKeepTheDefault) {
  engine::World world(engine::WorldOptions{.echoLogToStderr = false});
  auto* e = world.CreateObject("e")->AddComponent<demo::Everything>();
  struct Case {
    const char* json;
    const char* expectInError;
  };
  const Case cases[] = {
      {R"({"count": "many"})", "/count: expected an integer"},
      {R"({"mood": "Sleepy"})", "'Sleepy' is not a member of Mood (Calm, Annoyed, Furious)"},
      {R"({"offset": [1, 2]})", "/offset: expected [x, y, z]"},
      {R"({"tint": "red"})", "/tint: expected a colour"},
      {R"({"mask": ["Nowhere"]})", "/mask/0: unknown layer"},
      {R"({"buddy": "ghost"})", "/buddy: not found"},
      {R"({"speeds": [{"move": 1}, {"jump": 2}]})", "/speeds/1/jump: Speed has no field 'jump'"},
      {R"({"numbers": [1, "two"]})", "/numbers/1: expected an integer"},
      {R"({"ratio": true})", "/ratio: expected a number"},
  };
  for (const Case& c : cases) {
    // A fresh context each time, so that one bad value must give exactly one error; the component
    // is shared by the cases.
    NameContext ctx(world);
    ReadAll(*e, engine::Json::parse(c.json), ctx);
    ASSERT_EQ(ctx.errors.size(), 1u) << c.json;
    EXPECT_NE(ctx.errors[0].find(c.expectInError), std::string::npos) << ctx.errors[0];
  }
  EXPECT_EQ(e->count, 0);
  EXPECT_EQ(e->mood, demo::Mood::Calm);
}
