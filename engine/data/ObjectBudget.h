#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/data/ObjectPlan.h"

namespace engine {

// How many objects plans build, nested templates included, checked against a limit before
// anything is built: a template that places another ten times, ten deep, is a few small
// files but ten thousand million objects.
class ObjectBudget {
 public:
  static constexpr size_t kDefault = 100'000;

  explicit ObjectBudget(size_t limit) : _limit(limit) {}

  // Counts stop at SIZE_MAX rather than wrap.
  static size_t Count(const ObjectPlan& plan);
  static size_t Count(const std::vector<ObjectPlan>& roots);
  // "a.json -> b.json": the templates along the branch that builds the most objects.
  static std::string LargestChain(const std::vector<ObjectPlan>& roots);
  static std::string LargestChain(const ObjectPlan& root);

  // Empty when the plans fit; else the message for the one error.
  std::string Check(const std::vector<ObjectPlan>& roots) const;
  std::string Check(const ObjectPlan& root) const;

 private:
  std::string Over(size_t count, const std::string& chain) const;

  size_t _limit;
};

}  // namespace engine
