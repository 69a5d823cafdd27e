/*
 * Appends lines to a log file and, before a line would pass the size limit, shifts the file into a
 * numbered series of older ones.
 */
#include "kit/analytics/EventLogFile.h"

#include <fstream>

namespace kit {

// At least one old file is kept, so Rotate has a place to move the log to.
EventLogFile::EventLogFile(std::filesystem::path file, uint64_t limitBytes, int keptFiles)
    : _file(std::move(file)), _limit(limitBytes), _kept(keptFiles < 1 ? 1 : keptFiles) {}

bool EventLogFile::Append(const std::string& line, engine::Log* log) {
  if (_file.empty()) return false;
  std::error_code ec;
  uint64_t size = std::filesystem::exists(_file, ec) ? std::filesystem::file_size(_file, ec) : 0;
  // The 1 is the newline: at a limit of 100 and a size of 90, 9 characters fit and 10 rotate. An
  // empty file never rotates, so an overlong line is still written.
  if (!ec && size > 0 && size + line.size() + 1 > _limit) Rotate(log);
  std::ofstream out(_file, std::ios::app | std::ios::binary);
  out << line << '\n';
  out.flush();
  if (out) {
    _reported = false;
    return true;
  }
  // Reported once per run of failures; a successful write rearms it.
  if (!_reported && log) log->Error("Analytics: cannot write the event log {}", _file.string());
  _reported = true;
  return false;
}

void EventLogFile::Rotate(engine::Log* log) {
  auto numbered = [this](int n) {
    auto p = _file;
    p += "." + std::to_string(n);
    return p;
  };
  std::error_code ec;
  std::filesystem::remove(numbered(_kept), ec);
  // Goes from the highest number down so no file is overwritten: with 3 kept, .3 is removed, .2
  // becomes .3 and .1 becomes .2.
  for (int n = _kept - 1; n >= 1; --n) {
    if (std::filesystem::exists(numbered(n), ec))
      std::filesystem::rename(numbered(n), numbered(n + 1), ec);
  }
  std::filesystem::rename(_file, numbered(1), ec);
  if (ec && log)
    log->Warning("Analytics: cannot rotate the event log {}: {}", _file.string(), ec.message());
}

}  // namespace kit
