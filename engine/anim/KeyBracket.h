#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// The keys on either side of `time` in a list sorted by `.time`, and how far between them
// it lies (0..1). Before the first key both are the first, after the last both the last.
template <class Key>
struct KeyBracket {
  const Key* before = nullptr;  // null only when there are no keys
  const Key* after = nullptr;
  float fraction = 0;
};

template <class Key>
KeyBracket<Key> BracketKeys(const std::vector<Key>& keys, float time) {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return {&keys.front(), &keys.front(), 0};
  if (time >= keys.back().time) return {&keys.back(), &keys.back(), 0};
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  float span = b.time - a.time;
  return {&a, &b, span > 0 ? (time - a.time) / span : 1.0f};
}

}  // namespace engine
