#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Log;
}

namespace kit {

// Opens a web address in the desktop's browser through its URL opener. The address goes to
// the opener as one argument of its own (fork and exec, no shell), so nothing in it is ever
// run as a command; only http and https addresses without control characters are opened,
// so an address cannot pass itself off as one of the opener's options.
class UrlOpener {
 public:
  // The program (looked up on PATH) and any arguments of its own, before the address.
  std::vector<std::string> command{"xdg-open"};
  // Wait for the opener to finish before returning (tests); otherwise it is reaped in the
  // background.
  bool waitForExit = false;

  // Off for a whole run without a desktop (the headless runner): Open only warns then, so a
  // script that presses the privacy button never starts a browser.
  static inline bool browserAllowed = true;

  static bool IsOpenable(std::string_view url);

  // True when the opener was started (and, when waited for, exited with status 0). False
  // with a warning naming the address when the address is refused, no opener exists or it
  // failed.
  bool Open(const std::string& url, engine::Log& log) const;
};

}  // namespace kit
