/*
 * Gives the service tests a fresh world and puts the process-wide state they touch into a known
 * condition. The constructor points the static preferences, trackers and hooks at this fixture,
 * and the destructor detaches them again. In between, Make and StartedAds create components, Run
 * advances time, and the query helpers read what the design-event hook and the recorder sink have
 * written down.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/Constants.h"
#include "game/core/PreferenceManager.h"
#include "game/services/AdsManager.h"
#include "game/services/EventManager.h"
#include "game/services/SolarInitializer.h"
#include "game/services/UMPConsentManager.h"
#include "kit/ads/MobileAds.h"
#include "support/TestWorld.h"

// A world for the services: fresh preferences and process-wide services, the design events
// and the run log's entries written down, and a house-ad service with one card.
struct ServicesWorld : ::testing::Test {
  // Held by pointer so that the destructor can end the world early; world and prefs below are
  // initialised from it, so it must stay declared first.
  std::unique_ptr<testing_support::TestWorld> t = std::make_unique<testing_support::TestWorld>();
  engine::World& world = t->world;
  engine::PreferenceStore prefs{engine::PreferenceStore::InMemory{}, world.GetLog()};
  std::vector<std::string> designEvents;
  struct Entry {
    std::string kind, name;
    nlohmann::json args;
  };
  std::vector<Entry> entries;

  ServicesWorld() {
    game::PreferenceManager::UseStore(&prefs);
    game::Constants::AutoIadDuration = 30;
    game::Constants::PrivacyPolicyClicked = false;
    game::EventManager::GameAnalytics().Reset();
    game::EventManager::AppAnalytics().Reset();
    game::SolarInitializer::Tracker().Reset();
    game::UMPConsentManager::consentCallback.Clear();
    // This static hook captures the fixture, which is why the destructor sets it back to null.
    game::EventManager::OnDesignEvent = [this](const std::string& e) { designEvents.push_back(e); };
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          entries.push_back({e.kind, e.name, e.args});
        });
    kit::MobileAds& ads = world.GetSystem<kit::MobileAds>();
    ads.loadLatency = 0.1f;
    ads.catalogue = {{"", "Shield", "Shrug off a swat.", 250000}};
  }
  ~ServicesWorld() override {
    // The world goes first, while the preference store and the hooks its objects may still use are
    // in place.
    t.reset();
    game::EventManager::OnDesignEvent = nullptr;
    game::EventManager::UseDataDirectory({});
    game::PreferenceManager::UseStore(nullptr);
    game::Constants::AutoIadDuration = 30;
  }

  template <class T>
  T* Make(const char* name) {
    auto* c = world.CreateObject(name)->AddComponent<T>();
    return c;
  }
  // The ad manager with its units, started and its first frame run.
  game::AdsManager* StartedAds(float fillRate) {
    world.GetSystem<kit::MobileAds>().fillRate = fillRate;
    auto* ads = Make<game::AdsManager>("Ads");
    // The unit ids are set before the first frame runs and before InitializeAdmob is called.
    ads->iAdUnit = "house/interstitial";
    ads->rAdUnit = "house/rewarded";
    ads->appOpenUnitId = "house/appopen";
    ads->bannerUnitId = "house/banner";
    Run(0.02);
    ads->InitializeAdmob();
    // These 0.06 s are shorter than the 0.1 s loadLatency set in the constructor.
    Run(0.06);
    return ads;
  }
  void Run(double seconds, double frame = 0.02) {
    testing_support::RunSeconds(world, seconds, frame);
  }

  std::vector<std::string> Names(const std::string& kind) const {
    std::vector<std::string> out;
    for (auto& e : entries) {
      if (e.kind == kind) out.push_back(e.name);
    }
    return out;
  }
  // The args of the run-log entries of this kind and name.
  std::vector<nlohmann::json> Args(const std::string& kind, const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (auto& e : entries) {
      if (e.kind == kind && e.name == name) out.push_back(e.args);
    }
    return out;
  }
  // Counts whole-string matches; an event that merely begins with the name is not counted.
  int CountDesign(const std::string& name) const {
    return static_cast<int>(std::count(designEvents.begin(), designEvents.end(), name));
  }
};
