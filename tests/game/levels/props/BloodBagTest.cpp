/*
 * Pours blood into a bag at a steady rate and checks the three places where the result shows: the
 * percentage text, the material's texture offset and the amounts reported through the hub. The
 * amounts are read back from recorded events. Once the bag is full, a call reports the whole
 * capacity instead of the amount poured.
 */
#include "PropsFixture.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "game/levels/props/BloodBag.h"

namespace {

class Bag : public propstest::PropsFixture {
 protected:
  Bag() {
    auto* object = world.CreateObject("Bag");
    auto* textObject = world.CreateObject("Percent");
    text = textObject->AddComponent<engine::Text>();
    bag = object->AddComponent<game::BloodBag>();
    bag->fillingMaterial = material.get();
    bag->percentageText = text;
    bag->maxAmountInBag = 50;
    world.RunFrame(0.02);
  }
  // Pours at `rate` a second, frame by frame, for `seconds`.
  void Pour(float rate, double seconds) {
    // The small tolerance keeps rounding in the summed time from adding a frame. Each pass pours
    // rate times the frame time, which is 0.2 at a rate of 10.
    for (double t = 0; t < seconds - 1e-9; t += 0.02) {
      world.RunFrame(0.02);
      bag->FillBag(rate);
    }
  }
  // The recorded arguments are one text with the amount before the first comma; the name after it
  // must be NULL.
  std::vector<float> Reported() const {
    std::vector<float> amounts;
    for (auto& e : Events("hub", "EOnBloodDraiedFromHuman")) {
      std::string args = e.args.at("args");
      EXPECT_NE(args.find(",NULL"), std::string::npos) << args;
      amounts.push_back(std::stof(args.substr(0, args.find(','))));
    }
    return amounts;
  }

  std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>();
  engine::Text* text = nullptr;
  game::BloodBag* bag = nullptr;
};

TEST_F(Bag, FillsToAHundredPercentAndThenReportsItsCapacityEachTime) {
  // 10 a second for 2.5 s makes 25 of 50, so half full. The offset grows in step: 0.16 here and
  // 0.32 when full.
  Pour(10, 2.5);
  EXPECT_EQ(text->text, "50%");
  EXPECT_NEAR(material->mainTextureOffset.y, 0.16f, 1e-3);
  Pour(10, 2.5);
  EXPECT_EQ(text->text, "100%");
  EXPECT_NEAR(bag->BloodAmountInBag(), 50, 1e-3);
  EXPECT_NEAR(material->mainTextureOffset.y, 0.32f, 1e-3);
  size_t before = Reported().size();
  Pour(10, 0.1);
  EXPECT_EQ(text->text, "100%") << "the percentage never shows more than 100";
  auto reports = Reported();
  // 0.1 s is five frames and so five reports.
  ASSERT_EQ(reports.size(), before + 5);
  for (size_t i = before; i < reports.size(); ++i) EXPECT_FLOAT_EQ(reports[i], 50);
  // Until full each call reports what it poured.
  EXPECT_NEAR(reports.front(), 0.2f, 1e-4);
}

TEST_F(Bag, LeavingWithItsSceneEmptiesTheLook) {
  Pour(10, 1);
  // The text and the material do not belong to the bag's object, so both can still be read after
  // it is gone.
  world.Destroy(&bag->GetGameObject());
  world.RunFrame(0.02);
  EXPECT_FLOAT_EQ(material->mainTextureOffset.y, -0.02f);
  EXPECT_EQ(text->text, "0");
}

}  // namespace
