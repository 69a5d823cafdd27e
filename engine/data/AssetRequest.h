#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

// An asset being loaded on a later frame (AssetDatabase::LoadAsync). A routine can wait on
// it: co_await request->UntilDone();
class AssetRequest : public std::enable_shared_from_this<AssetRequest> {
 public:
  using Callback = std::function<void(const Ref<Asset>&)>;

  AssetRequest(std::string path, int64_t frame, Callback done)
      : _path(std::move(path)), _frame(frame), _callback(std::move(done)) {}

  const std::string& Path() const { return _path; }
  bool IsDone() const { return _done; }
  float Progress() const { return _done ? 1.0f : 0.0f; }
  // Absent until done, and when the load failed.
  const Ref<Asset>& GetAsset() const { return _asset; }
  template <class T>
  Ref<T> Get() const {
    return _asset.template As<T>();
  }
  WaitUntil UntilDone() const {
    auto self = shared_from_this();
    return WaitUntil{[self] { return self->IsDone(); }};
  }

  // ---- For the asset database
  int64_t RequestFrame() const { return _frame; }
  void Complete(Ref<Asset> asset) {
    _asset = std::move(asset);
    _done = true;
    if (_callback) _callback(_asset);
  }

 private:
  std::string _path;
  int64_t _frame;
  Callback _callback;
  bool _done = false;
  Ref<Asset> _asset;
};

}  // namespace engine
