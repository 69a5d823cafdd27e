#include "app/automation/Script.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace app {

namespace {

using Kind = ScriptCommand::Kind;

std::vector<std::string> Words(const std::string& line) {
  std::string text = line.substr(0, line.find('#'));
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool Number(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Reads the words of one command into `c`; an empty string when they make sense.
std::string ReadCommand(const std::vector<std::string>& w, ScriptCommand& c) {
  const std::string& verb = w[0];
  auto argc = w.size() - 1;
  auto need = [&](size_t n, const char* usage) {
    return argc == n ? std::string() : "'" + verb + "' takes " + usage;
  };
  double a = 0, b = 0;
  if (verb == "wait") {
    if (auto e = need(1, "a frame count (wait 10) or seconds (wait 1.5s)"); !e.empty()) return e;
    std::string arg = w[1];
    bool seconds = arg.size() > 1 && arg.back() == 's';
    if (seconds) arg.pop_back();
    if (!Number(arg, a) || a < 0) return "'" + w[1] + "' is not a frame count or a time";
    if (!seconds && a != static_cast<long>(a)) return "a frame count must be whole: " + w[1];
    c.kind = seconds ? Kind::WaitSeconds : Kind::WaitFrames;
    c.seconds = a;
    c.frames = static_cast<long>(a);
    return {};
  }
  if (verb == "timescale") {
    if (auto e = need(1, "a scale (timescale 0)"); !e.empty()) return e;
    if (!Number(w[1], a) || a < 0) return "'" + w[1] + "' is not a time scale";
    c.kind = Kind::TimeScale;
    c.seconds = a;
    return {};
  }
  if (verb == "axis") {
    if (auto e = need(3, "a name and two values (axis Move 0 1)"); !e.empty()) return e;
    if (!Number(w[2], a) || !Number(w[3], b)) return "axis values must be numbers";
    c.kind = Kind::Axis;
    c.name = w[1];
    c.value = {a, b};
    return {};
  }
  if (verb == "click" || verb == "screen") {
    if (auto e = need(2, "two numbers (x y)"); !e.empty()) return e;
    if (!Number(w[1], a) || !Number(w[2], b)) return "'" + verb + "' takes two numbers";
    c.kind = verb == "click" ? Kind::Click : Kind::Screen;
    c.value = {a, b};
    return {};
  }
  static const std::pair<const char*, Kind> named[] = {
      {"press", Kind::Press}, {"release", Kind::Release}, {"tap", Kind::Tap}, {"load", Kind::Load}};
  for (auto [word, kind] : named) {
    if (verb != word) continue;
    if (auto e = need(1, "a name"); !e.empty()) return e;
    c.kind = kind;
    c.name = w[1];
    return {};
  }
  return "unknown command '" + verb +
         "' (expected wait, axis, press, release, tap, click, load, screen or timescale)";
}

}  // namespace

bool Script::Parse(const std::string& text, const std::string& file, Script& out,
                   std::string& error) {
  std::vector<ScriptCommand> commands;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    ScriptCommand c;
    c.line = number;
    if (std::string problem = ReadCommand(words, c); !problem.empty()) {
      error = file + ":" + std::to_string(number) + ": " + problem;
      return false;
    }
    commands.push_back(std::move(c));
  }
  out._commands = std::move(commands);
  return true;
}

bool Script::Load(const std::string& file, Script& out, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file, out, error);
}

}  // namespace app
