#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace kit {

// The consent service's status codes.
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* ConsentStatusName(ConsentStatus status);

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography geography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings debugSettings;
};

struct FormError {
  int code = 0;
  std::string message;
};

// What the player allowed. Without a stored answer nothing is allowed, unless no consent is
// asked for at all (outside the consent area), where everything is.
struct ConsentChoice {
  bool personalisedAds = false;
  bool analytics = false;
};

// The consent service, kept on this machine: the player's answer is stored in a small JSON
// file in the data directory ("consent.json"). Updating the information tells whether a form
// must be shown: in the consent area (the debug geography, and the default when none is
// given, the safe side) a player who has not answered must be asked. The update answers on a
// later frame, as a network service would.
class ConsentInformation : public engine::WorldSystem {
 public:
  static constexpr const char* kStoreName = "consent.json";

  explicit ConsentInformation(engine::World& world) : WorldSystem(world) {}

  // Where the answer is kept; empty: in memory only. A damaged file is reported by name and
  // read as no answer (it is left in place until a new answer replaces it).
  void UseStoreFile(std::filesystem::path file);
  const std::filesystem::path& StoreFile() const { return _file; }

  void Update(const ConsentRequestParameters& parameters,
              std::function<void(std::optional<FormError>)> done);
  ConsentStatus Status() const { return _status; }
  bool CanRequestAds() const;
  bool IsConsentFormAvailable() const;
  // Forgets the stored answer; the next update asks again.
  void Reset();

  bool HasAnswer() const { return _answer.has_value(); }
  ConsentChoice Choice() const;
  // The form stores the player's answer here.
  void Record(const ConsentChoice& choice);

  // For tests and fault drills: the next update fails with this error.
  std::optional<FormError> failNextUpdate;
  bool formAvailable = true;

  void Update() override;

 private:
  void ReadStore();
  void WriteStore();
  bool InConsentArea() const;

  std::filesystem::path _file;
  bool _storeRead = false;
  std::optional<ConsentChoice> _answer;
  ConsentStatus _status = ConsentStatus::Unknown;
  ConsentRequestParameters _parameters;
  bool _updated = false;
  std::function<void(std::optional<FormError>)> _pending;
  std::optional<FormError> _pendingError;
  int _framesToAnswer = 0;
};

}  // namespace kit
