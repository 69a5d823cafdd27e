#pragma once

namespace game {

// Values the whole game shares.
struct Constants {
  // Seconds of one automatic-interstitial period; -1 switches automatic interstitials off.
  // Overwritten from the remote setting.
  static inline int AutoIadDuration = 30;
  // Set when the player opens the privacy policy; the ad manager skips one app-open ad then.
  static inline bool PrivacyPolicyClicked = false;
};

}  // namespace game
