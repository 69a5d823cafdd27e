#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/PreferenceManager.h"
#include "game/humans/chase/HumanChaseMosquito.h"
#include "game/humans/chase/HumanChaseMosquitoEvent.h"
#include "game/sound/SoundManager.h"
#include "support/TestWorld.h"

namespace {

using game::HumanChaseMosquito;

constexpr double kFrame = 0.02;

float Yaw(const engine::Transform& t) {
  engine::Vec3 f = t.Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// A world with the game's assets, a sound manager on the shipped sound set, and the chase and
// sound lines of the run log written down with the game time they came at.
class ChaseStage : public ::testing::Test {
 protected:
  struct Line {
    double time;
    std::string name;
    nlohmann::json args;
  };

  ChaseStage() {
    game::PreferenceManager::UseStore(&prefs);
    assets = &t.world.GetSystem<engine::AssetDatabase>();
    assets->SetRoot(SKEETER_ASSETS_DIR);
    t.world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          double now = t.world.GetTime().GameTime();
          if (e.kind == "chase") lines.push_back({now, e.name, e.args});
          if (e.kind == "sound" && e.name == "play") sounds.push_back(e.args.value("clip", ""));
        });
    auto* sound = t.world.CreateObject("Sound")->AddComponent<game::SoundManager>();
    sound->Sounds = assets->Load<game::SoundsSO>("data/sound/Sounds.json");
    target = &t.world.CreateObject("Mosquito")->GetTransform();
  }
  ~ChaseStage() override { game::PreferenceManager::UseStore(nullptr); }

  // The cut-scenes' chasing wife, on the floor at the origin facing +z.
  HumanChaseMosquito* ChasingWife() {
    auto file = assets->Load<engine::Template>("templates/cutscenes/ChasingWife.json");
    EXPECT_TRUE(file) << t.log.Text(engine::LogLevel::Error);
    if (!file) return nullptr;
    engine::GameObject* root =
        engine::Instantiate(*file, engine::Vec3(0), engine::Quat(1, 0, 0, 0));
    return root ? root->GetComponent<HumanChaseMosquito>() : nullptr;
  }
  // A bare chaser without an animator.
  HumanChaseMosquito* Chaser() {
    return t.world.CreateObject("Chaser")->AddComponent<HumanChaseMosquito>();
  }

  std::vector<double> TimesOf(const std::string& name) const {
    std::vector<double> out;
    for (const Line& l : lines) {
      if (l.name == name) out.push_back(l.time);
    }
    return out;
  }

  testing_support::TestWorld t;
  engine::PreferenceStore prefs{engine::PreferenceStore::InMemory{}, t.world.GetLog()};
  engine::AssetDatabase* assets = nullptr;
  engine::Transform* target = nullptr;
  std::vector<Line> lines;
  std::vector<std::string> sounds;
};

// With the shipped animations: 5 s of running, at least 2 s on the floor, up again when the
// get-up clip says so, then 5 s of running before the next fall; still while lying.
TEST_F(ChaseStage, TheWifeRunsFiveSecondsLiesTwoGetsUpAndRunsFiveAgain) {
  HumanChaseMosquito* wife = ChasingWife();
  ASSERT_NE(wife, nullptr);
  target->SetPosition({0, 1.3f, 40});  // far ahead: she runs straight on
  wife->mosquito = target;
  t.Run(16, kFrame);
  EXPECT_EQ(t.log.Count(engine::LogLevel::Error), 0) << t.log.Text(engine::LogLevel::Error);

  std::vector<double> fell = TimesOf("fell"), asked = TimesOf("getting-up"), up = TimesOf("got-up"),
                      thud = TimesOf("fall-sound");
  ASSERT_EQ(fell.size(), 2u);
  ASSERT_GE(up.size(), 1u);
  ASSERT_GE(asked.size(), 1u);
  ASSERT_GE(thud.size(), 1u);
  EXPECT_NEAR(fell[0], 5.0, kFrame * 1.5);
  EXPECT_NEAR(asked[0] - fell[0], 2.0, kFrame * 1.5) << "asked to get up once past 2 s";
  EXPECT_GT(up[0], asked[0]) << "up only when the get-up clip ends";
  EXPECT_LT(up[0], asked[0] + 2.0);
  EXPECT_GT(thud[0], fell[0]);
  EXPECT_LT(thud[0], asked[0]) << "the body hits the floor during the fall";
  EXPECT_NEAR(fell[1] - up[0], 5.0, kFrame * 1.5);
  for (double swat : TimesOf("swat")) {
    EXPECT_FALSE(swat > fell[0] && swat < up[0]) << "no swat while lying, at " << swat;
  }
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound/effects/body_fall.wav"),
            std::count(sounds.begin(), sounds.end(), "sound/effects/female_hurt.wav"));
}

TEST_F(ChaseStage, LyingSheStaysWhereSheFell) {
  HumanChaseMosquito* wife = ChasingWife();
  ASSERT_NE(wife, nullptr);
  target->SetPosition({0, 1.3f, 40});
  wife->mosquito = target;
  t.Run(5.1, kFrame);
  ASSERT_TRUE(wife->IsFallen());
  engine::Vec3 where = wife->GetTransform().Position();
  t.Run(1.5, kFrame);
  ASSERT_TRUE(wife->IsFallen());
  EXPECT_EQ(wife->GetTransform().Position(), where);
}

// Without a target she neither turns nor moves, but the swats and falls go on, and her blows
// still reach the relay (no effect to place, an icon all the same).
TEST_F(ChaseStage, WithNoTargetSheStandsButStillSwatsAndFalls) {
  HumanChaseMosquito* wife = ChasingWife();
  ASSERT_NE(wife, nullptr);
  engine::Quat turned = engine::QuatFromEuler({0, 30, 0});
  wife->GetTransform().SetRotation(turned);
  t.Run(6, kFrame);
  EXPECT_EQ(wife->GetTransform().Position(), engine::Vec3(0));
  EXPECT_NEAR(glm::dot(wife->GetTransform().Rotation(), turned), 1.0f, 1e-6f);
  EXPECT_GE(TimesOf("swat").size(), 1u);
  EXPECT_GE(TimesOf("smack").size(), 1u) << "the swat clip's blow came back through the relay";
  EXPECT_EQ(TimesOf("fell").size(), 1u);
  EXPECT_EQ(t.world.Find("SmackPuff"), nullptr);
  EXPECT_EQ(t.log.Count(engine::LogLevel::Error), 0) << t.log.Text(engine::LogLevel::Error);
}

// One frame of steering: the turn is the slerp by rotationSpeed x frame time towards the
// target's bearing, the step is forward (after turning) x movingSpeed x frame time.
TEST_F(ChaseStage, SteersTowardsTheTargetOnTheFloorPlane) {
  struct Case {
    const char* what;
    engine::Vec3 target;
    float yawAfter;  // degrees
  };
  const Case cases[] = {
      {"ahead", {0, 0, 5}, 0},
      {"to the right", {5, 0, 0}, 9},       // 90 degrees x 5/s x 0.02 s
      {"high on the right", {5, 8, 0}, 9},  // height does not count
      {"straight above", {0, 3, 0}, 0},     // no bearing: keeps running ahead
      {"behind, a little left", {-0.001f, 0, -5}, -18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HumanChaseMosquito* chaser = Chaser();
    chaser->mosquito = target;
    target->SetPosition(c.target);
    t.world.RunFrame(kFrame);
    engine::Transform& self = chaser->GetTransform();
    EXPECT_NEAR(Yaw(self), c.yawAfter, 0.05f);
    EXPECT_NEAR(glm::length(self.Position()), 3 * kFrame, 1e-5);
    EXPECT_NEAR(self.Position().y, 0, 1e-6);
    EXPECT_NEAR(glm::dot(glm::normalize(self.Position()), self.Forward()), 1.0f, 1e-5f);
    t.world.Destroy(&chaser->GetGameObject());
    t.world.RunFrame(kFrame);
  }
}

TEST_F(ChaseStage, SwatsComeEveryThreeToFiveSeconds) {
  HumanChaseMosquito* chaser = Chaser();
  chaser->fallTimer = 1000;
  chaser->SetNextFallTime();  // no falls: without an animator nobody would get up
  t.Run(80, kFrame);
  std::vector<double> swats = TimesOf("swat");
  ASSERT_GE(swats.size(), 16u);
  double shortest = 10, longest = 0;
  for (size_t i = 1; i < swats.size(); ++i) {
    shortest = std::min(shortest, swats[i] - swats[i - 1]);
    longest = std::max(longest, swats[i] - swats[i - 1]);
  }
  EXPECT_GT(shortest, 3.0);
  EXPECT_LE(longest, 5.0 + 2 * kFrame);
  EXPECT_LT(shortest, 3.5) << "a fresh draw each frame: the chance grows from 3 s on";
}

// The blow: the swoosh, the effect where the mosquito is (turned as it is), one icon of the
// human's, each about as often as the others.
TEST_F(ChaseStage, SmackPlacesTheEffectAtTheTargetAndShowsOneIconAtRandom) {
  HumanChaseMosquito* wife = ChasingWife();
  ASSERT_NE(wife, nullptr);
  std::vector<engine::GameObject*> icons;
  for (const char* name : {"Grr", "Swear", "Huff"}) {
    icons.push_back(t.world.CreateObject(name));
    icons.back()->SetActive(false);
    wife->Emojis.push_back(icons.back());
  }
  target->SetPosition({1, 1.5f, 2});
  target->SetRotation(engine::QuatFromEuler({0, 45, 0}));
  wife->mosquito = target;
  t.world.RunFrame(kFrame);

  wife->Smack();
  int shown = 0;
  for (auto* icon : icons) shown += icon->ActiveSelf();
  EXPECT_EQ(shown, 1);
  engine::GameObject* puff = t.world.Find("SmackPuff");
  ASSERT_NE(puff, nullptr);
  EXPECT_NEAR(glm::distance(puff->GetTransform().Position(), target->Position()), 0, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(puff->GetTransform().Rotation(), target->Rotation())), 1, 1e-5f);
  EXPECT_EQ(sounds, std::vector<std::string>{"sound/effects/smack_swoosh.wav"});

  std::map<std::string, int> picked;
  for (int i = 0; i < 300; ++i) {
    wife->Smack();
    ++picked[lines.back().args.value("emoji", "")];
  }
  for (auto* icon : icons) {
    EXPECT_GT(picked[icon->Name()], 70) << icon->Name();
    EXPECT_LT(picked[icon->Name()], 130) << icon->Name();
  }
}

// The relay hands the clips' events on, and the fall sound is the thud, then the cry.
TEST_F(ChaseStage, TheRelayForwardsTheClipEventsAndPlaysTheFallSounds) {
  HumanChaseMosquito* wife = ChasingWife();
  ASSERT_NE(wife, nullptr);
  auto* relay = wife->GetGameObject().GetComponentInChildren<game::HumanChaseMosquitoEvent>(true);
  ASSERT_NE(relay, nullptr);
  EXPECT_EQ(relay->humanChaseMosquito.Get(), wife);
  t.world.RunFrame(kFrame);
  wife->FallDown();
  ASSERT_TRUE(wife->IsFallen());
  relay->GotUp();
  EXPECT_FALSE(wife->IsFallen());
  EXPECT_FLOAT_EQ(wife->TimeUntilNextFall(), wife->fallTimer);
  sounds.clear();
  relay->PlayFallSound();
  EXPECT_EQ(sounds, (std::vector<std::string>{"sound/effects/body_fall.wav",
                                              "sound/effects/female_hurt.wav"}));
  relay->Smack();
  EXPECT_EQ(lines.back().name, "smack");

  // A relay whose human is gone does nothing.
  auto* loose = t.world.CreateObject("Loose")->AddComponent<game::HumanChaseMosquitoEvent>();
  loose->humanChaseMosquito = wife;
  t.world.Destroy(&wife->GetGameObject());
  t.world.RunFrame(kFrame);
  size_t before = lines.size();
  loose->GotUp();
  loose->Smack();
  EXPECT_EQ(lines.size(), before);
}

}  // namespace
