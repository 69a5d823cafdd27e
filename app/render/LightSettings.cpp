/*
 * Works out the light values by copying the defaults and overwriting them in two independent
 * groups. A key light replaces the direction, colour and shadow fields, and scene lighting
 * replaces the ambient and fog fields; if either is absent, its group stays as the defaults have
 * it.
 */
#include "app/render/LightSettings.h"

#include <algorithm>

#include "engine/render/Light.h"
#include "engine/render/SceneLighting.h"

namespace app {

namespace {

engine::Color Scaled(engine::Color c, float by) {
  return {c.r * by, c.g * by, c.b * by, c.a};
}

void TakeKeyLight(const engine::Light& light, LightSettings& out) {
  out.direction = light.Direction();
  // A negative intensity counts as zero, giving black instead of negative light.
  out.color = Scaled(light.color, std::max(light.intensity, 0.0f));
  out.shadows = light.shadows != engine::LightShadows::None;
  out.shadowStrength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
  out.shadowDistance = std::max(light.shadowDistance, 0.01f);
  out.shadowNormalBias = std::max(light.shadowNormalBias, 0.0f);
}

void TakeSceneLighting(const engine::SceneLighting& s, LightSettings& out) {
  out.ambientSky = s.ambientSky;
  out.ambientGround = s.ambientGround;
  // Fog needs a range of positive length: with start and end both 10 it is off, whatever the
  // component's flag says.
  out.fog = s.fog && s.fogEnd > s.fogStart;
  out.fogColor = s.fogColor;
  out.fogStart = s.fogStart;
  out.fogEnd = s.fogEnd;
}

}  // namespace

LightSettings LightSettings::FlatAmbient(engine::Vec3 direction, engine::Color color,
                                         engine::Color ambient) {
  LightSettings s;
  s.direction = direction;
  s.color = color;
  // Sky and ground get the same colour; shadows and fog keep their initial off state.
  s.ambientSky = s.ambientGround = ambient;
  return s;
}

LightSettings LightSettings::FromWorld(const engine::World& world, const LightSettings& defaults) {
  LightSettings out = defaults;
  if (const engine::Light* light = engine::Light::Key(world)) TakeKeyLight(*light, out);
  if (const engine::SceneLighting* s = engine::SceneLighting::Current(world)) {
    TakeSceneLighting(*s, out);
  }
  return out;
}

}  // namespace app
