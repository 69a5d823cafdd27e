#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Field.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

// Where new particles start and which way they fly: within `shapeAngle` of the object's
// forward from a disc of `shapeRadius` (Cone), or outwards from a sphere (Sphere).
enum class ParticleShape { Cone, Sphere };
SKEETER_ENUM(ParticleShape, Cone, Sphere)

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 10;
  SKEETER_RECORD(ParticleBurst)
};

struct Particle {
  Vec3 position{0};  // in the object's space, or the world's with `worldSpace`
  Vec3 velocity{0};
  Color color;
  float size = 1;
  float age = 0;
  float lifetime = 1;
};

// A simple emitter simulated on the CPU in game time: particles at a steady rate and in
// bursts over cycles of `duration`, each living `startLifetime` seconds, flying at
// `startSpeed` and falling with `gravityModifier` times the world's gravity. Play, Stop,
// Pause and Clear also reach the particle systems below it unless told otherwise. After Stop
// no new particles come; it stays alive until the last one dies. With playOnAwake it plays
// each time it becomes enabled; disabling it clears it.
class ParticleSystem : public Renderer {
  SKEETER_TYPE(ParticleSystem, Renderer)

 public:
  static constexpr float kGravity = -9.81f;

  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor;
  float gravityModifier = 0;
  int maxParticles = 1000;
  float rateOverTime = 10;  // particles per second
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;  // degrees from forward
  float shapeRadius = 1;
  bool worldSpace = false;  // particles stay where they were emitted when the object moves
  // Runs on real time, so effects on panels shown while the time scale is 0 still move.
  bool useUnscaledTime = false;
  int randomSeed = 1;

  RendererKind Kind() const override { return RendererKind::Particles; }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, bool clear = false);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(int count);
  // Advances by `seconds` as a frame would (for tools and tests).
  void Simulate(float seconds);

  // Emitting or waiting to emit (not after Stop, nor paused).
  bool IsPlaying(bool withChildren = true) const;
  bool IsPaused() const { return _paused; }
  // Playing, or with particles still alive.
  bool IsAlive(bool withChildren = true) const;
  size_t ParticleCount() const { return _particles.size(); }
  const std::vector<Particle>& Particles() const { return _particles; }
  // Seconds into the current cycle.
  float Time() const { return _time; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // This system and, when asked, the ones below it.
  std::vector<ParticleSystem*> Family(bool withChildren) const;
  void Step(float seconds);
  void EmitOne();
  void EmitDue(float from, float to);

  std::vector<Particle> _particles;
  Random _random{1};
  bool _seeded = false;
  bool _playing = false;
  bool _paused = false;
  float _time = 0;
  float _rateDebt = 0;  // fractions of a particle owed by the rate
};

}  // namespace engine
