#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

namespace kit {

// An append-only file of JSON lines that is rotated when it grows past a size limit: the full
// file becomes NAME.1 (the older NAME.1 becomes NAME.2, and so on up to `keptFiles`; the
// oldest is dropped). A write that fails is logged once, naming the file, and the line is
// lost; the game goes on.
class EventLogFile {
 public:
  static constexpr uint64_t kDefaultLimit = 1 << 20;
  static constexpr int kDefaultKept = 3;

  EventLogFile() = default;
  EventLogFile(std::filesystem::path file, uint64_t limitBytes = kDefaultLimit,
               int keptFiles = kDefaultKept);

  const std::filesystem::path& File() const { return _file; }
  bool IsOpen() const { return !_file.empty(); }
  // `line` without its newline.
  bool Append(const std::string& line, engine::Log* log);

 private:
  void Rotate(engine::Log* log);

  std::filesystem::path _file;
  uint64_t _limit = kDefaultLimit;
  int _kept = kDefaultKept;
  bool _reported = false;
};

}  // namespace kit
