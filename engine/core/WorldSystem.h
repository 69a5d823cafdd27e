#pragma once

namespace engine {

class Component;
class World;

// An engine service that lives with a world (physics, navigation, animation, tweens, audio,
// rendering) and takes part in the frame at fixed points. Made on first use by
// World::GetSystem<T>(); lower priorities run first within a phase.
class WorldSystem {
 public:
  explicit WorldSystem(World& world) : _world(world) {}
  virtual ~WorldSystem() = default;
  WorldSystem(const WorldSystem&) = delete;
  WorldSystem& operator=(const WorldSystem&) = delete;

  virtual int Priority() const { return 0; }

  // After the components' FixedUpdate in each fixed step (physics steps and reports contacts).
  virtual void FixedStep() {}
  // After the components' Update, routines and scheduled calls.
  virtual void Update() {}
  // After the components' LateUpdate.
  virtual void LateUpdate() {}
  // Draws the frame; before end-of-frame waits resume.
  virtual void Render() {}
  // Last in the frame, after destroyed objects are gone (scene switches build here).
  virtual void FrameEnd() {}
  // A component is about to be freed (its object or itself was destroyed).
  virtual void ComponentLeaving(Component& component) { (void)component; }

  World& GetWorld() const { return _world; }

 private:
  World& _world;
};

}  // namespace engine
