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

// `cursor`, when given, is the index of the key before the last sample: a play head moving
// forward finds its keys there or one further without a search, and the cursor follows.
template <class Key>
KeyBracket<Key> BracketKeys(const std::vector<Key>& keys, float time, size_t* cursor = nullptr) {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return {&keys.front(), &keys.front(), 0};
  if (time >= keys.back().time) return {&keys.back(), &keys.back(), 0};
  size_t i = cursor ? *cursor : 0;
  auto between = [&](size_t at) {
    return at + 1 < keys.size() && keys[at].time <= time && time < keys[at + 1].time;
  };
  if (!cursor || !between(i)) {
    if (cursor && between(i + 1)) {
      ++i;
    } else {
      auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                   [](float t, const Key& k) { return t < k.time; });
      i = static_cast<size_t>(next - keys.begin()) - 1;
    }
  }
  if (cursor) *cursor = i;
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  float span = b.time - a.time;
  return {&a, &b, span > 0 ? (time - a.time) / span : 1.0f};
}

}  // namespace engine
