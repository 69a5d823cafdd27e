#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <set>

#include "PrefsTestSupport.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {

using testing::CapturedLog;
using testing::TempDir;

// Each step of the burst is one of three writes; the child reports step * 3 + write.
enum Write : int { IntWrite, StringWrite, LatestWrite, WritesPerStep };

std::string IntKey(int i) {
  return fmt::format("int/{}", i);
}
std::string StringKey(int i) {
  return fmt::format("str/{}", i);
}
// Lengths up to a few pages, so some values span overflow pages.
std::string StringValue(int i) {
  return fmt::format("value {} ", i) + std::string(static_cast<size_t>(i % 9000), 'a' + i % 26);
}

[[noreturn]] void RunWriterChild(const std::filesystem::path& file, int reportFd, int steps) {
  Log log;
  log.SetEchoToStderr(false);
  PreferenceStore store(file, log);
  if (!store.IsDurable()) _exit(2);
  auto report = [reportFd](int code) {
    if (write(reportFd, &code, sizeof code) != sizeof code) _exit(3);
  };
  for (int i = 0; i < steps; ++i) {
    store.SetInt(IntKey(i), i);
    report(i * WritesPerStep + IntWrite);
    store.SetString(StringKey(i), StringValue(i));
    report(i * WritesPerStep + StringWrite);
    store.SetInt("latest", i);
    report(i * WritesPerStep + LatestWrite);
  }
  _exit(0);
}

// Reads reports until `until` have arrived or the pipe closes; false on a stall.
bool ReadReports(int fd, std::vector<int>& reports, size_t until) {
  while (reports.size() < until) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 60000) <= 0) return false;
    int code;
    ssize_t n = read(fd, &code, sizeof code);
    if (n == 0) return true;
    if (n != sizeof code) return false;
    reports.push_back(code);
  }
  return true;
}

std::optional<int> NumberAfter(std::string_view key, std::string_view prefix) {
  if (!key.starts_with(prefix)) return std::nullopt;
  int value = -1;
  auto digits = key.substr(prefix.size());
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

TEST(PreferenceDurabilityTest, EveryReportedWriteSurvivesSigkillAndNothingIsHalfWritten) {
  TempDir dir;
  const auto file = dir / "prefs.db";
  constexpr int kSteps = 1000000;      // far more than the child gets through
  constexpr size_t kKillAfter = 3000;  // reported writes before the kill

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    RunWriterChild(file, fds[1], kSteps);
  }
  close(fds[1]);

  std::vector<int> reports;
  bool flowing = ReadReports(fds[0], reports, kKillAfter);
  kill(child, SIGKILL);
  // Reports already in the pipe belong to writes that completed before the kill.
  bool drained = ReadReports(fds[0], reports, SIZE_MAX);
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(flowing && drained) << "the writer stalled";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer ended on its own (status " << status << ") after " << reports.size()
      << " writes; it was meant to be killed mid-burst";
  ASSERT_GE(reports.size(), kKillAfter);

  CapturedLog captured;
  PreferenceStore store(file, captured.log);
  ASSERT_TRUE(store.IsDurable());
  EXPECT_TRUE(captured.lines.empty()) << captured.lines.front().text;

  // Every reported write is there.
  int lastLatest = -1;
  for (int code : reports) {
    int i = code / WritesPerStep;
    switch (code % WritesPerStep) {
      case IntWrite:
        ASSERT_EQ(store.GetInt(IntKey(i), -1), i) << "write " << code << " was lost";
        break;
      case StringWrite:
        ASSERT_EQ(store.GetString(StringKey(i)), StringValue(i)) << "write " << code << " was lost";
        break;
      case LatestWrite:
        lastLatest = i;
        break;
    }
  }
  // The overwritten key holds the last reported value or the one written just after it.
  int latest = store.GetInt("latest", -1);
  EXPECT_TRUE(latest == lastLatest || latest == lastLatest + 1) << latest << " vs " << lastLatest;

  // Every key present holds exactly what was written, including writes not yet reported.
  int lastStep = static_cast<int>(reports.back()) / WritesPerStep;
  for (const auto& key : store.Keys()) {
    if (key == "latest") continue;
    if (auto i = NumberAfter(key, "int/")) {
      EXPECT_LE(*i, lastStep + 1) << key;
      EXPECT_EQ(store.GetInt(key, -1), *i) << key;
    } else if (auto j = NumberAfter(key, "str/")) {
      EXPECT_LE(*j, lastStep + 1) << key;
      EXPECT_EQ(store.GetString(key), StringValue(*j)) << key;
    } else {
      ADD_FAILURE() << "unexpected key '" << key << "'";
    }
  }
  EXPECT_LE(store.Keys().size(), 2 * static_cast<size_t>(lastStep + 2) + 1);
}

}  // namespace
}  // namespace engine
