#pragma once

#include <cstdint>
#include <string>

namespace kit {

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner };
const char* AdFormatName(AdFormat format);

struct AdError {
  int code = 0;
  std::string message;
};

// A paid impression's value: micros of the currency.
struct AdValue {
  int64_t Value = 0;
  std::string CurrencyCode;
};

struct Reward {
  std::string Type;
  double Amount = 0;
};

// What served an ad, for logs and revenue reports.
struct ResponseInfo {
  std::string adapterClassName;
  std::string responseId;
  std::string ToString() const {
    return "{ adapter: " + adapterClassName + ", id: " + responseId + " }";
  }
};

enum class AdSize { Banner };
enum class AdPosition { TopRight };

}  // namespace kit
