/*
 * Counts the objects a set of plans would build and, when that is over the limit, names the
 * templates that lead to the largest part. Check always counts, but walks the largest branches
 * only when it has a message to write. Plans are read and nothing is built.
 */
#include "engine/data/ObjectBudget.h"

#include <fmt/format.h>

#include <limits>

#include "engine/data/Template.h"

namespace engine {

namespace {

constexpr size_t kMany = std::numeric_limits<size_t>::max();

size_t AddCounts(size_t a, size_t b) {
  // Compares before adding, because a + b itself could wrap. A total that reaches kMany stays
  // there.
  return a > kMany - b ? kMany : a + b;
}

// The branch below `plan` that builds the most: a child, or the template it instances.
struct Branch {
  const ObjectPlan* plan = nullptr;
  const Template* entered = nullptr;  // set when the branch goes into a template
};

Branch LargestBranch(const ObjectPlan& plan) {
  Branch best;
  size_t most = 0;
  // The template is the first candidate and a child must build strictly more to replace it, so a
  // tie goes to the template, then to the earliest child.
  if (plan.nested) {
    best = {&plan.nested->Root(), plan.nested};
    most = plan.nested->ObjectCount();
  }
  for (const ObjectPlan& child : plan.children) {
    if (size_t n = ObjectBudget::Count(child); n > most) {
      best = {&child, nullptr};
      most = n;
    }
  }
  return best;
}

}  // namespace

size_t ObjectBudget::Count(const ObjectPlan& plan) {
  // The instance is the template's root, so it is not counted again: an instance of a 10-object
  // template with one plain child counts 11, not 12.
  size_t count = plan.nested ? plan.nested->ObjectCount() : 1;
  for (const ObjectPlan& child : plan.children) count = AddCounts(count, Count(child));
  return count;
}

size_t ObjectBudget::Count(const std::vector<ObjectPlan>& roots) {
  size_t count = 0;
  for (const ObjectPlan& root : roots) count = AddCounts(count, Count(root));
  return count;
}

std::string ObjectBudget::LargestChain(const std::vector<ObjectPlan>& roots) {
  const ObjectPlan* largest = nullptr;
  size_t most = 0;
  for (const ObjectPlan& root : roots) {
    if (size_t n = Count(root); !largest || n > most) {
      largest = &root;
      most = n;
    }
  }
  return largest ? LargestChain(*largest) : std::string();
}

std::string ObjectBudget::LargestChain(const ObjectPlan& root) {
  std::string chain;
  // Each step goes one level down a tree or into a template, so the walk ends.
  for (const ObjectPlan* at = &root; at;) {
    Branch next = LargestBranch(*at);
    // Steps into plain children move the walk on but add no name.
    if (next.entered) chain += (chain.empty() ? "" : " -> ") + next.entered->AssetPath();
    at = next.plan;
  }
  return chain;
}

std::string ObjectBudget::Check(const std::vector<ObjectPlan>& roots) const {
  size_t count = Count(roots);
  return count <= _limit ? std::string() : Over(count, LargestChain(roots));
}

std::string ObjectBudget::Check(const ObjectPlan& root) const {
  size_t count = Count(root);
  return count <= _limit ? std::string() : Over(count, LargestChain(root));
}

std::string ObjectBudget::Over(size_t count, const std::string& chain) const {
  // kMany is a ceiling rather than a real count, so it is written as words.
  return fmt::format("builds {} objects, more than the object budget of {}{}",
                     count == kMany ? "too many" : std::to_string(count), _limit,
                     chain.empty() ? "" : " (templates: " + chain + ")");
}

}  // namespace engine
