/*
 * Turns the text of an input script into a list of checked commands. Parse splits the text into
 * lines and each line into words, and a CommandReader picks the rule for the first word, checks
 * the argument count, names and ranges, and fills one ScriptCommand. Problems travel back as
 * strings, where empty means success, and Parse puts the file and line number in front of the
 * first one and stops. The names it checks against come from the default bindings and the scenes
 * folder.
 */
#include "app/automation/Script.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/AppOptions.h"
#include "app/ReadNumber.h"
#include "app/input/InputBindings.h"
#include "engine/core/FileReader.h"
#include "engine/input/InputSystem.h"

namespace app {

namespace {
// A wait-for gives up after a minute of frames at 60 per second unless told otherwise.
constexpr long kDefaultWaitForFrames = 3600;

using Kind = ScriptCommand::Kind;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kQuotedWordLength = 40;

// A '#' starts a comment even inside a word, so no argument can contain one. A line without '#' is
// kept whole, since find then gives npos. Splitting on whitespace also drops the carriage return
// of a Windows line ending.
std::vector<std::string> Words(const std::string& line) {
  std::string text = line.substr(0, line.find('#'));
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A word as an error quotes it: cut short, so a huge bad line does not flood the terminal.
std::string Quote(const std::string& word) {
  // The limit counts bytes: a word of 40 is quoted whole, one of 41 is cut to 40 and its full size
  // given.
  if (word.size() <= kQuotedWordLength) return "'" + word + "'";
  return fmt::format("'{}...' ({} bytes)", word.substr(0, kQuotedWordLength), word.size());
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

bool Known(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Reads one line's words into a command; Read gives what is wrong, empty when they make sense.
class CommandReader {
 public:
  // Both arguments are held by reference and must outlive the reader. The words must not be empty,
  // because Verb reads the first one and Need subtracts it from the count; Parse skips blank lines
  // for this reason.
  CommandReader(const std::vector<std::string>& words, const ScriptNames& names)
      : _w(words), _names(names) {}

  std::string Read(ScriptCommand& c);

 private:
  const std::string& Verb() const { return _w[0]; }
  std::string Need(size_t n, const char* usage) const {
    return _w.size() - 1 == n ? std::string() : "'" + Verb() + "' takes " + usage;
  }
  std::string Number(size_t at, double min, double max, const char* what, double& out) const;
  std::string Name(size_t at, const std::vector<std::string>& known, const char* what) const;
  std::string Wait(ScriptCommand& c) const;
  std::string WaitFor(ScriptCommand& c) const;
  std::string Pair(ScriptCommand& c, double min, double max, const char* what) const;

  const std::vector<std::string>& _w;
  const ScriptNames& _names;
};

// On failure the result is left untouched and the message gives the accepted range. The caller
// must already have checked that the word at this position exists.
std::string CommandReader::Number(size_t at, double min, double max, const char* what,
                                  double& out) const {
  std::optional<double> v = ReadNumber<double>(_w[at], min, max);
  if (!v) return fmt::format("{} is not {} ({:g}..{:g})", Quote(_w[at]), what, min, max);
  out = *v;
  return {};
}

std::string CommandReader::Name(size_t at, const std::vector<std::string>& known,
                                const char* what) const {
  if (Known(known, _w[at])) return {};
  return fmt::format("'{}' takes {} ({}), not {}", Verb(), what, Join(known), Quote(_w[at]));
}

std::string CommandReader::Wait(ScriptCommand& c) const {
  if (auto e = Need(1, "a frame count (wait 10) or seconds (wait 1.5s)"); !e.empty()) return e;
  std::string arg = _w[1];
  // A lone "s" is not taken as seconds, so it fails below as a bad number instead of becoming an
  // empty one.
  bool seconds = arg.size() > 1 && arg.back() == 's';
  if (seconds) arg.pop_back();
  double max = seconds ? OptionLimits::kMaxSeconds : static_cast<double>(OptionLimits::kMaxFrames);
  std::optional<double> a = ReadNumber<double>(arg, 0, max);
  if (!a) return fmt::format("{} is not a frame count or a time (0..{:g})", Quote(_w[1]), max);
  if (!seconds && *a != static_cast<double>(static_cast<long>(*a))) {
    return "a frame count must be whole: " + Quote(_w[1]);
  }
  c.kind = seconds ? Kind::WaitSeconds : Kind::WaitFrames;
  // Both fields are filled and the kind tells which one counts: "wait 1.5s" gives WaitSeconds with
  // 1.5 seconds, and the 1 left in frames has no meaning.
  c.seconds = *a;
  c.frames = static_cast<long>(*a);
  return {};
}

std::string CommandReader::WaitFor(ScriptCommand& c) const {
  size_t argc = _w.size() - 1;
  if (argc != 2 && argc != 3) {
    return "'wait-for' takes a kind, a name and at most a frame count (wait-for mosquito landed "
           "300)";
  }
  c.kind = Kind::WaitFor;
  c.eventKind = _w[1];
  c.name = _w[2];
  c.frames = kDefaultWaitForFrames;
  if (argc == 3) {
    double frames = 0;
    double max = static_cast<double>(OptionLimits::kMaxFrames);
    // The limit starts at 1, unlike a plain wait, which accepts 0.
    if (auto e = Number(3, 1, max, "a frame count", frames); !e.empty()) return e;
    if (frames != std::floor(frames)) return "a frame count must be whole: " + Quote(_w[3]);
    c.frames = static_cast<long>(frames);
  }
  return {};
}

// Reads the last two words, so one routine serves commands with and without a name: "axis Move 0
// 1" takes words 2 and 3, "click 640 360" takes words 1 and 2. Call it only after Need has
// confirmed the count.
std::string CommandReader::Pair(ScriptCommand& c, double min, double max, const char* what) const {
  double a = 0, b = 0;
  if (auto e = Number(_w.size() - 2, min, max, what, a); !e.empty()) return e;
  if (auto e = Number(_w.size() - 1, min, max, what, b); !e.empty()) return e;
  c.value = {a, b};
  return {};
}

std::string CommandReader::Read(ScriptCommand& c) {
  const std::string& verb = Verb();
  if (verb == "wait") return Wait(c);
  if (verb == "wait-for") return WaitFor(c);
  if (verb == "timescale") {
    if (auto e = Need(1, "a scale (timescale 0)"); !e.empty()) return e;
    c.kind = Kind::TimeScale;
    // The scale travels in the seconds field; 0 is accepted.
    return Number(1, 0, Script::kMaxTimeScale, "a time scale", c.seconds);
  }
  if (verb == "screenshot") {
    if (auto e = Need(1, "a file (screenshot hud.png)"); !e.empty()) return e;
    if (!_w[1].ends_with(".png")) return "a screenshot is a .png file, not " + Quote(_w[1]);
    c.kind = Kind::Screenshot;
    c.name = _w[1];
    return {};
  }
  if (verb == "axis") {
    if (auto e = Need(3, "a name and two values (axis Move 0 1)"); !e.empty()) return e;
    if (auto e = Name(1, _names.axes, "an axis"); !e.empty()) return e;
    c.kind = Kind::Axis;
    c.name = _w[1];
    return Pair(c, -1, 1, "an axis value");
  }
  if (verb == "click" || verb == "screen") {
    if (auto e = Need(2, "two numbers (x y)"); !e.empty()) return e;
    bool click = verb == "click";
    c.kind = click ? Kind::Click : Kind::Screen;
    double side = OptionLimits::kMaxWindowSide;
    // A click may lie at 0 but a screen side must be at least 1. Fractions pass for a click and
    // are refused for a screen size just below.
    if (auto e = Pair(c, click ? 0 : 1, side, click ? "a screen point" : "a screen size");
        !e.empty()) {
      return e;
    }
    if (!click && (c.value.x != std::floor(c.value.x) || c.value.y != std::floor(c.value.y))) {
      return "a screen size must be whole pixels";
    }
    return {};
  }
  struct Named {
    const char* verb;
    Kind kind;
    const std::vector<std::string>& known;
    const char* what;
  };
  // These commands differ only in their kind and the list their single name must be in. Hold and
  // tap buttons are separate lists, so "press" with a tap-only button is an error.
  const Named named[] = {{"press", Kind::Press, _names.holdButtons, "a hold button"},
                         {"release", Kind::Release, _names.holdButtons, "a hold button"},
                         {"tap", Kind::Tap, _names.tapButtons, "a tap button"},
                         {"load", Kind::Load, _names.scenes, "a scene of scenes/"}};
  for (const Named& n : named) {
    if (verb != n.verb) continue;
    if (auto e = Need(1, "a name"); !e.empty()) return e;
    if (auto e = Name(1, n.known, n.what); !e.empty()) return e;
    c.kind = n.kind;
    c.name = _w[1];
    return {};
  }
  return "unknown command " + Quote(verb) +
         " (expected wait, wait-for, axis, press, release, tap, click, load, screen, timescale or "
         "screenshot)";
}

}  // namespace

ScriptNames ScriptNames::ForGame(const std::filesystem::path& assetRoot) {
  ScriptNames names;
  for (const InputBindings::Button& b : InputBindings::Defaults().buttons) {
    (b.tap ? names.tapButtons : names.holdButtons).push_back(b.name);
  }
  names.tapButtons.push_back(engine::InputSystem::kAnyButton);
  for (const InputBindings::Axis& a : InputBindings::Defaults().axes) names.axes.push_back(a.name);
  // With the error code, a scenes folder that is absent or unreadable yields no scene names
  // instead of an exception; "load" then reports the known scenes as "none".
  std::error_code ec;
  for (std::filesystem::directory_iterator it(assetRoot / "scenes", ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".json") {
      names.scenes.push_back(it->path().stem().string());
    }
  }
  // Directory order is unspecified, so sorting keeps the list in error messages the same from run
  // to run.
  std::sort(names.scenes.begin(), names.scenes.end());
  return names;
}

bool Script::Parse(const std::string& text, const std::string& file, const ScriptNames& names,
                   Script& out, std::string& error) {
  // Commands gather in a local list and move to the result only after the last line passes, so a
  // bad line leaves the caller's script as it was.
  std::vector<ScriptCommand> commands;
  // Editors on some systems start a UTF-8 file with a byte order mark.
  std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size())
                                                         : text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines count too, so the number in an error matches the one an editor
    // shows.
    ++number;
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    ScriptCommand c;
    c.line = number;
    if (std::string problem = CommandReader(words, names).Read(c); !problem.empty()) {
      error = file + ":" + std::to_string(number) + ": " + problem;
      return false;
    }
    commands.push_back(std::move(c));
  }
  out._commands = std::move(commands);
  return true;
}

bool Script::Load(const std::string& file, const ScriptNames& names, Script& out,
                  std::string& error) {
  engine::FileReader::Result read =
      engine::FileReader::Read(file, engine::FileReader::kScriptLimit);
  if (!read) {
    error = file + ": " + read.error;
    return false;
  }
  return Parse(read.bytes, file, names, out, error);
}

}  // namespace app
