#pragma once

#include <cstdint>

#include "engine/nav/NavBuildInput.h"

namespace engine {

// How hard an agent works to steer around others (more samples cost more time).
enum class NavAvoidance { None, Low, Medium, Good, High };

struct NavAgentParams {
  float radius = 0.4f;
  float height = 2.0f;
  float speed = 3.5f;           // m/s
  float acceleration = 8.0f;    // m/s^2
  float angularSpeed = 120.0f;  // deg/s, how fast it turns to face where it walks
  float stoppingDistance = 0.0f;
  float baseOffset = 0.0f;  // from its position down to the mesh
  NavAvoidance obstacleAvoidance = NavAvoidance::Medium;
  int avoidancePriority = 50;  // when two block each other, the higher number gives way
  int areaMask = kNavAllAreas;
  bool autoBraking = true;  // slows down to come to rest at the stopping distance
};

// A handle to a crowd agent; once the agent is removed every copy of it reads as invalid.
struct NavAgentId {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;

  bool operator==(const NavAgentId&) const = default;
};

}  // namespace engine
