/*
 * Simulates particles step by step: Update() picks a clock and passes its time through Simulate()
 * to Step(), which ages and moves living particles and then, while playing, emits new ones. The
 * rate and the bursts both end in EmitOne(), which enforces the particle limit. The playing flag
 * governs emission alone, so particles left after a stop keep moving, while the paused flag halts
 * the whole step.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

SKEETER_DESCRIBE_RECORD(ParticleBurst) {
  r.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

SKEETER_REGISTER(ParticleSystem) {
  t.Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("shape", &ParticleSystem::shape)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("worldSpace", &ParticleSystem::worldSpace)
      .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .Field("randomSeed", &ParticleSystem::randomSeed);
  // Designers call them without arguments: with the children, as the defaults say.
  auto bind = [&](const char* name, void (*call)(ParticleSystem&)) {
    t.Info().AddMethod({name, ArgKind::None, [call](Object& o, const CallArg&) {
                          call(static_cast<ParticleSystem&>(o));
                        }});
  };
  bind("Play", [](ParticleSystem& p) { p.Play(); });
  bind("Stop", [](ParticleSystem& p) { p.Stop(); });
  bind("Pause", [](ParticleSystem& p) { p.Pause(); });
  bind("Clear", [](ParticleSystem& p) { p.Clear(); });
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
  if (!withChildren) return {const_cast<ParticleSystem*>(this)};
  // Inactive children too: a child switched off now still stops with its parent.
  return GetGameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) {
    // Resuming keeps the cycle time and the owed fraction, and does not repeat the starting
    // bursts.
    if (p->_paused) {
      p->_paused = false;
      continue;
    }
    if (p->_playing) continue;
    p->_playing = true;
    p->_time = 0;
    p->_rateDebt = 0;
    // Bursts at the very start of the cycle come out at once.
    p->EmitDue(-1, 0);
  }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  for (ParticleSystem* p : Family(withChildren)) {
    p->_playing = false;
    // Simulate() does nothing while paused, so the flag must go for the remaining particles to die
    // out.
    p->_paused = false;
    if (clear) p->_particles.clear();
  }
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) {
    // An idle system with no particles is not marked, or the next Play() would only lift the pause
    // and not start it.
    if (p->_playing || !p->_particles.empty()) p->_paused = true;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) p->_particles.clear();
}

bool ParticleSystem::IsPlaying(bool withChildren) const {
  for (const ParticleSystem* p : Family(withChildren)) {
    if (p->_playing && !p->_paused) return true;
  }
  return false;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (const ParticleSystem* p : Family(withChildren)) {
    if (p->_playing || !p->_particles.empty()) return true;
  }
  return false;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // Particles over the limit are dropped, not saved for later.
  if (static_cast<int>(_particles.size()) >= maxParticles) return;
  // Seeding waits for the first particle so that a randomSeed set after construction counts. Later
  // changes to it have no effect, and a new Play() continues the same sequence.
  if (!_seeded) {
    _random.Seed(static_cast<uint64_t>(randomSeed));
    _seeded = true;
  }
  Vec3 direction;
  Vec3 position(0);
  if (shape == ParticleShape::Sphere) {
    // An even spread over the sphere: height uniform, angle uniform.
    float y = _random.Range(-1.0f, 1.0f);
    float a = _random.Range(0.0f, 6.2831853f);
    float r = std::sqrt(std::max(0.0f, 1 - y * y));
    direction = {r * std::cos(a), y, r * std::sin(a)};
    position = direction * shapeRadius;
  } else {
    float spread = glm::radians(std::clamp(shapeAngle, 0.0f, 90.0f));
    float tilt = _random.Range(0.0f, spread);
    float a = _random.Range(0.0f, 6.2831853f);
    direction = {std::sin(tilt) * std::cos(a), std::sin(tilt) * std::sin(a), std::cos(tilt)};
    // The root spreads the starts evenly over the disc: a draw of 0.25 gives half the radius,
    // which encloses a quarter of the area.
    float d = shapeRadius * std::sqrt(_random.Value());
    position = {d * std::cos(a), d * std::sin(a), 0};
  }
  Particle p;
  p.position = position;
  p.velocity = direction * startSpeed;
  // In world space the transform is applied once, at birth, so later moves of the object leave the
  // particle alone.
  if (worldSpace) {
    const Transform& t = GetTransform();
    p.position = t.TransformPoint(position);
    p.velocity = t.TransformDirection(p.velocity);
  }
  p.color = startColor;
  p.size = startSize;
  p.lifetime = std::max(startLifetime, 1e-4f);
  _particles.push_back(p);
}

// The start is excluded and the end included, so a burst on the border of two steps goes out once:
// at 0.5 it belongs to the step 0 to 0.5, not to 0.5 to 1. A burst at 0 therefore needs a start
// below 0, hence the calls with -1.
void ParticleSystem::EmitDue(float from, float to) {
  for (const ParticleBurst& b : bursts) {
    if (b.time > from && b.time <= to) Emit(b.count);
  }
}

void ParticleSystem::Step(float seconds) {
  // Age and move what is out there.
  Vec3 gravity(0, kGravity * gravityModifier, 0);
  // Gravity is given in world axes; particles kept in object space need it turned into that space
  // to fall the same way when the object is rotated.
  if (!worldSpace) gravity = GetTransform().InverseTransformDirection(gravity);
  for (Particle& p : _particles) {
    p.age += seconds;
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!_playing) return;

  // Emit over this step of the cycle, then start the next cycle or stop emitting.
  float length = std::max(duration, 1e-3f);
  float from = _time;
  // A step is cut at the end of the cycle: from 4.9 with 0.3 seconds and a length of 5, only 0.1
  // seconds emit.
  float to = std::min(_time + seconds, length);
  // At 10 per second a step of 0.25 adds 2.5: two come out and 0.5 is carried, so the next such
  // step gives three.
  _rateDebt += rateOverTime * (to - from);
  // A hair of slack, so ten tenths of a particle make one despite rounding.
  int due = static_cast<int>(_rateDebt + 1e-4f);
  _rateDebt -= static_cast<float>(due);
  Emit(due);
  EmitDue(from, to);
  _time = to;
  if (_time < length) return;
  if (looping) {
    _time = 0;
    // The next step starts after 0, so bursts at time 0 must go out here.
    EmitDue(-1, 0);
  } else {
    _playing = false;
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds > 0 && !_paused) Step(seconds);
}

void ParticleSystem::OnEnable() {
  // Only this system: those below it follow their own playOnAwake when enabled.
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  Stop(false, true);
}

void ParticleSystem::Update() {
  // The qualifier is needed because the member function Time() hides the class name.
  const engine::Time& clock = GetWorld().GetTime();
  Simulate(useUnscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

}  // namespace engine
