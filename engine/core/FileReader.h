#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Reads whole files the game is given (data, scripts, bindings, sounds, fonts, images),
// safely: only a regular file, and no more than a limit of bytes. A directory, a FIFO, a
// socket or a device such as /dev/zero is refused at once, so a read never blocks or runs
// on without end. See the notes at the end.
class FileReader {
 public:
  enum class Problem { None, Missing, NotRegular, TooLarge, Unreadable };
  struct Result {
    Problem problem = Problem::None;
    std::string bytes;  // the whole file when there is no problem
    std::string error;  // otherwise what is wrong, to follow the file's name in a message
    explicit operator bool() const { return problem == Problem::None; }
  };

  // Limits for the kinds of file the game reads (docs/data-formats.md lists them).
  static constexpr uint64_t kDataLimit = uint64_t{8} << 20;    // scenes, templates, assets
  static constexpr uint64_t kScriptLimit = uint64_t{4} << 20;  // runner scripts
  static constexpr uint64_t kConfigLimit = uint64_t{1} << 20;  // bindings, settings
  static constexpr uint64_t kMediaLimit = uint64_t{64} << 20;  // sounds, fonts, images

  static Result Read(const std::filesystem::path& file, uint64_t limit);
};

// "8 MiB", "512 KiB", "100 bytes": a limit as a message gives it.
std::string DescribeByteCount(uint64_t bytes);

}  // namespace engine

// Notes
//
// The file is opened without blocking and checked through its open descriptor, so what is
// checked is what is read. A file that grows past the limit while it is read is refused as
// too large, like one that was too large from the start.
