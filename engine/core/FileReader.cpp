/*
 * Loads a whole regular file into memory under a byte limit, and words each refusal so that it can
 * follow the file's name. Read opens the path, checks kind and size on the open descriptor, then
 * reads until end of file, since the measured size is only a first guess. Failures return through
 * Refuse with no bytes.
 */
#include "engine/core/FileReader.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

FileReader::Result Refuse(FileReader::Problem problem, std::string error) {
  return {problem, {}, std::move(error)};
}

FileReader::Result TooLarge(uint64_t size, uint64_t limit) {
  return Refuse(FileReader::Problem::TooLarge, fmt::format("is {} bytes, more than the limit of {}",
                                                           size, DescribeByteCount(limit)));
}

// Only for modes already known not to be regular files; whatever the tests above don't match is
// called a device.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory, not a file";
  if (S_ISFIFO(mode)) return "is a pipe (FIFO), not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is a device, not a regular file";
}

}  // namespace

// Uses a larger unit only when it divides evenly: 8388608 gives "8 MiB", but 1536 stays "1536
// bytes".
std::string DescribeByteCount(uint64_t bytes) {
  if (bytes >= (uint64_t{1} << 20) && bytes % (uint64_t{1} << 20) == 0) {
    return fmt::format("{} MiB", bytes >> 20);
  }
  if (bytes >= 1024 && bytes % 1024 == 0) return fmt::format("{} KiB", bytes >> 10);
  return fmt::format("{} bytes", bytes);
}

FileReader::Result FileReader::Read(const std::filesystem::path& file, uint64_t limit) {
  // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting.
  Descriptor d{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (d.fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Refuse(Problem::Missing, "does not exist");
    return Refuse(Problem::Unreadable, fmt::format("cannot be opened: {}", std::strerror(errno)));
  }
  struct stat info {};
  if (::fstat(d.fd, &info) != 0) {
    return Refuse(Problem::Unreadable, fmt::format("cannot be read: {}", std::strerror(errno)));
  }
  if (!S_ISREG(info.st_mode)) return Refuse(Problem::NotRegular, KindOf(info.st_mode));
  auto size = static_cast<uint64_t>(info.st_size);
  if (size > limit) return TooLarge(size, limit);

  Result result;
  result.bytes.resize(size);
  size_t have = 0;
  for (;;) {
    // A full buffer doesn't prove the end of the file. A 100-byte file fills its 100 bytes, grows
    // to 4196, gets 0 from the next read and is cut back to 100. Growing only while have is within
    // the limit bounds the buffer at limit + 4096.
    if (have == result.bytes.size()) {
      if (have > limit) return TooLarge(have, limit);
      result.bytes.resize(have + 4096);  // it may have grown since it was measured
    }
    ssize_t n = ::read(d.fd, result.bytes.data() + have, result.bytes.size() - have);
    // A signal interrupted the call before any data arrived, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      return Refuse(Problem::Unreadable, fmt::format("cannot be read: {}", std::strerror(errno)));
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  // The last growth step may have let in up to 4096 bytes beyond the limit.
  if (have > limit) return TooLarge(have, limit);
  result.bytes.resize(have);
  return result;
}

}  // namespace engine
