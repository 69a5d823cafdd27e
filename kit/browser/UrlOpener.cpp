/*
 * Checks an address, then starts the configured opener program with that address as its last
 * argument. Open goes through its refusals first and starts a process only when all of them pass;
 * the child is then waited for either here or on a detached thread.
 */
#include "kit/browser/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

// POSIX leaves this declaration to the program.
extern char** environ;

namespace kit {

namespace {

int WaitFor(pid_t pid) {
  int status = 0;
  // A signal can interrupt the wait, so EINTR tries again; other errors give -1, which callers
  // must test before decoding the status.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
  std::string_view rest;
  for (std::string_view scheme : {"https://", "http://"}) {
    if (url.starts_with(scheme)) rest = url.substr(scheme.size());
  }
  bool plain = std::none_of(url.begin(), url.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters.
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
  return !rest.empty() && plain;
}

bool UrlOpener::Open(const std::string& url, engine::Log& log) const {
  if (!IsOpenable(url)) {
    log.Warning("Not opening '{}': only http and https addresses are opened", url);
    return false;
  }
  if (!browserAllowed) {
    log.Warning("Not opening {}: this run opens no browser (headless)", url);
    return false;
  }
  if (command.empty() || command.front().empty()) {
    log.Warning("No URL opener is set; open {} in a browser by hand", url);
    return false;
  }
  std::vector<std::string> args = command;
  args.push_back(url);
  // Holds pointers into the strings of `args`, which must not change until the spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int failed = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number itself and does not report through errno.
  if (failed) {
    log.Warning("No URL opener '{}' could be started ({}); open {} in a browser by hand",
                command.front(), std::strerror(failed), url);
    return false;
  }
  if (!waitForExit) {
    // An exited child stays a zombie until someone waits for it.
    std::thread([pid] { WaitFor(pid); }).detach();
    return true;
  }
  int status = WaitFor(pid);
  if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    log.Warning("The URL opener '{}' failed to open {}", command.front(), url);
    return false;
  }
  return true;
}

}  // namespace kit
