/*
 * Maintains the list of enabled outlines, skipping null references when read and erasing them on
 * the next change.
 */
#include "kit/outline/OutlineRegistry.h"

#include <algorithm>

#include "kit/outline/Outline.h"

namespace kit {

std::vector<Outline*> OutlineRegistry::Enabled() const {
  std::vector<Outline*> out;
  out.reserve(_outlines.size());
  for (const auto& ref : _outlines) {
    if (Outline* o = ref.Get()) out.push_back(o);
  }
  return out;
}

void OutlineRegistry::Add(Outline& outline) {
  // Removing first prevents duplicates; adding again moves the outline last.
  Remove(outline);
  _outlines.emplace_back(&outline);
}

void OutlineRegistry::Remove(Outline& outline) {
  std::erase_if(_outlines, [&](const engine::Ref<Outline>& r) { return !r || r == &outline; });
}

}  // namespace kit
