#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/MethodKey.h"
#include "engine/core/Object.h"

namespace engine {

// Names a run-time listener added as a plain function, so it can be removed again.
using ListenerId = uint64_t;

// A multicast callback: an ordered list of handlers. Adding the same handler twice runs it
// twice; removing takes out the most recently added equal entry; a raise walks the list as
// it was when the raise began, so handlers added or removed meanwhile do not change it.
// Handlers on objects that have been destroyed are skipped and dropped from the list (at the
// next raise or add), and never counted: a destroyed object is absent.
template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  template <class T>
  void Add(T* target, void (T::*method)(Args...)) {
    Entry e;
    e.key = KeyOf(target, method);
    e.fn = [target, method](Args... args) { (target->*method)(args...); };
    if constexpr (std::is_base_of_v<Object, T>) e.life = static_cast<const Object*>(target)->Life();
    Append(std::move(e));
  }

  template <class T>
  void Remove(T* target, void (T::*method)(Args...)) {
    RemoveLast(KeyOf(target, method));
  }

  ListenerId Add(Fn fn) {
    Entry e;
    e.key.id = ++_nextId;
    e.fn = std::move(fn);
    ListenerId id = e.key.id;
    Append(std::move(e));
    return id;
  }
  // As above, but the handler is skipped once `owner` is destroyed.
  ListenerId Add(const Object& owner, Fn fn) {
    Entry e;
    e.key.id = ++_nextId;
    e.fn = std::move(fn);
    e.life = owner.Life();
    ListenerId id = e.key.id;
    Append(std::move(e));
    return id;
  }

  void Remove(ListenerId id) {
    Key k;
    k.id = id;
    RemoveLast(k);
  }

  void Clear() { _entries.reset(); }
  size_t Count() const {
    if (!_entries) return 0;
    size_t live = 0;
    for (const Entry& e : *_entries) live += e.Live();
    return live;
  }
  bool Empty() const { return Count() == 0; }

  template <class... P>
  void Raise(P&&... args) const {
    auto snapshot = _entries;
    if (!snapshot) return;
    bool sawDead = false;
    for (const Entry& e : *snapshot) {
      if (!e.Live()) {
        sawDead = true;
        continue;
      }
      e.fn(args...);
    }
    if (sawDead) PruneDead();
  }

 private:
  struct Key {
    const void* target = nullptr;
    MethodKey method;
    uint64_t id = 0;
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key;
    Fn fn;
    std::shared_ptr<const Lifeline> life;
    bool Live() const { return !life || life->alive; }
  };

  template <class T, class M>
  static Key KeyOf(T* target, M method) {
    Key k;
    k.target = target;
    k.method = MethodKey::Of(method);
    return k;
  }

  // A copy without the dead; the list being raised keeps its own snapshot.
  std::shared_ptr<std::vector<Entry>> LiveCopy() const {
    auto next = std::make_shared<std::vector<Entry>>();
    if (!_entries) return next;
    next->reserve(_entries->size() + 1);
    for (const Entry& e : *_entries) {
      if (e.Live()) next->push_back(e);
    }
    return next;
  }

  void Append(Entry e) {
    auto next = LiveCopy();
    next->push_back(std::move(e));
    _entries = std::move(next);
  }

  void PruneDead() const { _entries = LiveCopy(); }

  void RemoveLast(const Key& key) {
    if (!_entries) return;
    for (size_t i = _entries->size(); i-- > 0;) {
      if ((*_entries)[i].key == key) {
        auto next = std::make_shared<std::vector<Entry>>(*_entries);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        _entries = std::move(next);
        return;
      }
    }
  }

  // Mutable so that a raise can drop the dead it walked past.
  mutable std::shared_ptr<const std::vector<Entry>> _entries;
  ListenerId _nextId = 0;
};

}  // namespace engine
