#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"

// A component that writes each callback it gets into a shared journal as "name:Callback".
class Recorder : public engine::Component {
 public:
  Recorder(std::vector<std::string>* journal, std::string tag)
      : _journal(journal), _tag(std::move(tag)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  std::function<void()> onUpdate;

 private:
  void Note(const char* what) { _journal->push_back(_tag + ":" + what); }
  std::vector<std::string>* _journal;
  std::string _tag;
};

// A component with no updates of its own.
class Idle : public engine::Component {};
