/*
 * Builds the table of controls from built-in defaults and a JSON file, and turns it back into
 * JSON, help text and labels for the game. Load reads the file and hands its text to Parse, which
 * starts from Defaults and lets Apply change that copy control by control. Trouble takes two
 * routes: a thrown Problem drops the copy and returns fresh defaults, while a collected warning
 * leaves the rest of the file in force. Both carry a piece of text that is looked up in the file
 * to give a line number.
 */
#include "app/input/InputBindings.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/core/FileReader.h"
#include "engine/core/Log.h"
#include "engine/input/ControlBindings.h"

namespace app {

namespace {

using Json = nlohmann::json;

// A problem in the file: what, and the text to find its line by. Thrown, it sets the whole
// file aside; collected as a warning, only the one setting is left at its default.
struct Problem {
  std::string what;
  // Looked up from the start of the text, so the line given is that of its first occurrence, which
  // may be an earlier use of the same word.
  std::string near;
};
using Warnings = std::vector<Problem>;

// A setting the file may change, with the range a player could mean.
struct NumberSetting {
  const char* key;
  float InputBindings::*field;
  float min, max;
};
// A new number needs a row here, and also its name in kTopLevelKeys and a line in ToJson and
// Describe, which do not read this table.
const NumberSetting kNumberSettings[] = {
    {"deadZone", &InputBindings::deadZone, 0.0f, 0.9f},
    {"mouseLookSensitivity", &InputBindings::mouseLookSensitivity, 0.001f, 1.0f},
    {"touchStickRadius", &InputBindings::touchStickRadius, 10.0f, 1000.0f},
};
constexpr const char* kTopLevelKeys =
    "buttons, axes, deadZone, mouseLookSensitivity, touchStickRadius";

std::string Quoted(const std::string& key) {
  return '"' + key + '"';
}

// A string field of `owner`; `fallback` when absent, a Problem when not a string.
std::string ReadText(const Json& j, const char* field, const std::string& owner,
                     const char* fallback) {
  auto it = j.find(field);
  if (it == j.end()) return fallback;
  if (!it->is_string()) throw Problem{owner + "." + field + " must be a string", Quoted(field)};
  return it->get<std::string>();
}

// Keys of `j` outside `known`, as warnings.
void WarnUnknownKeys(const Json& j, std::initializer_list<std::string_view> known,
                     const std::string& owner, Warnings& warnings) {
  for (auto& [key, value] : j.items()) {
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    std::string knownList;
    for (std::string_view k : known) knownList += (knownList.empty() ? "" : ", ") + std::string(k);
    warnings.push_back(
        {owner + " has no setting '" + key + "' (" + knownList + "); ignored", Quoted(key)});
  }
}

// Counts the newlines before the offset: in "{\n  x" offset 4 has one before it, so the line is 2.
// The offset is clamped so that one past the end of the text still gives the last line.
int LineAt(const std::string& text, size_t byte) {
  byte = std::min(byte, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + byte, '\n'));
}

int LineOf(const std::string& text, const std::string& needle) {
  size_t at = needle.empty() ? std::string::npos : text.find(needle);
  return at == std::string::npos ? 1 : LineAt(text, at);
}

bool IsKeyName(const std::string& name) {
  return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
}

bool IsPadName(const std::string& name) {
  // SDL treats the triggers as axes, so its button lookup does not know them and they are accepted
  // by name.
  return SDL_GameControllerGetButtonFromString(name.c_str()) != SDL_CONTROLLER_BUTTON_INVALID ||
         name == "lefttrigger" || name == "righttrigger";
}

// Reads an optional list of names, checking each with `valid`. A missing field gives an empty
// list, but one bad entry throws and so sets aside the whole file.
std::vector<std::string> Names(const Json& j, const char* field, const std::string& owner,
                               bool (*valid)(const std::string&), const char* kind) {
  std::vector<std::string> out;
  if (!j.contains(field)) return out;
  const Json& list = j.at(field);
  if (!list.is_array()) {
    throw Problem{owner + "." + field + " must be a list of names", Quoted(field)};
  }
  for (const Json& n : list) {
    if (!n.is_string()) throw Problem{owner + "." + field + " must hold names", Quoted(field)};
    std::string name = n.get<std::string>();
    if (!valid(name))
      throw Problem{"unknown " + std::string(kind) + " '" + name + "'", '"' + name + '"'};
    out.push_back(name);
  }
  return out;
}

// Builds the button from the file alone, with no look at its default. An entry for Pickup holding
// only the key "G" therefore ends up as a hold button with no pad part, though the default is a
// tap with pad "y".
InputBindings::Button ReadButton(const std::string& name, const Json& j, Warnings& warnings) {
  if (!j.is_object()) throw Problem{"button '" + name + "' must be an object", '"' + name + '"'};
  WarnUnknownKeys(j, {"type", "keys", "pad"}, "button '" + name + "'", warnings);
  InputBindings::Button b;
  b.name = name;
  std::string type = ReadText(j, "type", name, "hold");
  if (type != "hold" && type != "tap") {
    throw Problem{"button '" + name + "': type must be \"hold\" or \"tap\"", '"' + type + '"'};
  }
  b.tap = type == "tap";
  b.keys = Names(j, "keys", name, IsKeyName, "key name");
  b.pad = Names(j, "pad", name, IsPadName, "pad button");
  return b;
}

InputBindings::Axis ReadAxis(const std::string& name, const Json& j, Warnings& warnings) {
  if (!j.is_object()) throw Problem{"axis '" + name + "' must be an object", '"' + name + '"'};
  WarnUnknownKeys(j, {"up", "down", "left", "right", "stick"}, "axis '" + name + "'", warnings);
  InputBindings::Axis a;
  a.name = name;
  // Each field name is paired with the member it fills, so the four directions share one check. A
  // missing or empty name leaves that direction without a key.
  for (auto [field, slot] :
       {std::pair{"up", &a.up}, {"down", &a.down}, {"left", &a.left}, {"right", &a.right}}) {
    *slot = ReadText(j, field, name, "");
    if (!slot->empty() && !IsKeyName(*slot)) {
      throw Problem{"unknown key name '" + *slot + "'", '"' + *slot + '"'};
    }
  }
  a.stick = ReadText(j, "stick", name, "");
  if (!a.stick.empty() && a.stick != "left" && a.stick != "right") {
    throw Problem{"axis '" + name + "': stick must be \"left\" or \"right\"", '"' + a.stick + '"'};
  }
  return a;
}

// Puts the file's version of a control in place of the default; a control the game does
// not have is left out with a warning.
template <class T>
void Replace(std::vector<T>& list, T item, const char* kind, Warnings& warnings) {
  // Gathered on the way for the warning, and only complete when no name matched.
  std::string known;
  for (T& existing : list) {
    if (existing.name == item.name) {
      // The whole entry is swapped in its old place, so the list keeps its order and length.
      existing = std::move(item);
      return;
    }
    known += (known.empty() ? "" : ", ") + existing.name;
  }
  warnings.push_back(
      {"the game has no " + std::string(kind) + " '" + item.name + "' (" + known + "); ignored",
       Quoted(item.name)});
}

template <class T>
void ReadControls(const Json& root, const char* key, std::vector<T>& list, const char* kind,
                  T (*read)(const std::string&, const Json&, Warnings&), Warnings& warnings) {
  auto it = root.find(key);
  if (it == root.end()) return;
  if (!it->is_object()) throw Problem{Quoted(key) + " must be an object", Quoted(key)};
  // The entry is read before its name is looked up, so a bad key name throws even under a control
  // the game does not have.
  for (auto& [name, j] : it->items()) Replace(list, read(name, j, warnings), kind, warnings);
}

// A number out of range keeps its default, with a warning.
void ReadSetting(const Json& root, const NumberSetting& s, InputBindings& b, Warnings& warnings) {
  auto it = root.find(s.key);
  if (it == root.end()) return;
  float fallback = b.*s.field;
  // A bad number is only warned of, where a bad control throws: deadZone 5 keeps 0.2 and the rest
  // of the file still counts.
  if (!it->is_number()) {
    warnings.push_back(
        {fmt::format("{} must be a number; keeping {:g}", s.key, fallback), Quoted(s.key)});
    return;
  }
  double value = it->get<double>();
  if (!(value >= s.min && value <= s.max)) {
    warnings.push_back({fmt::format("{} {} is outside {:g}..{:g}; keeping {:g}", s.key, it->dump(),
                                    s.min, s.max, fallback),
                        Quoted(s.key)});
    return;
  }
  b.*s.field = static_cast<float>(value);
}

// Changes `b` step by step, so a throw can leave it half changed; the caller must then discard it,
// as Parse does.
void Apply(const Json& root, InputBindings& b, Warnings& warnings) {
  if (!root.is_object()) throw Problem{"the file must hold an object", "{"};
  ReadControls(root, "buttons", b.buttons, "button", ReadButton, warnings);
  ReadControls(root, "axes", b.axes, "axis", ReadAxis, warnings);
  for (const NumberSetting& s : kNumberSettings) ReadSetting(root, s, b, warnings);
  for (auto& [key, value] : root.items()) {
    bool known = key == "buttons" || key == "axes";
    for (const NumberSetting& s : kNumberSettings) known |= key == s.key;
    if (!known) {
      warnings.push_back(
          {"unknown setting '" + key + "' (" + kTopLevelKeys + "); ignored", Quoted(key)});
    }
  }
}

}  // namespace

namespace {

// Pad parts as printed on an Xbox-style pad.
std::string PadLabel(const std::string& part) {
  static const std::map<std::string, std::string> labels = {
      {"a", "A"},
      {"b", "B"},
      {"x", "X"},
      {"y", "Y"},
      {"leftshoulder", "LB"},
      {"rightshoulder", "RB"},
      {"lefttrigger", "LT"},
      {"righttrigger", "RT"},
      {"dpup", "d-pad up"},
      {"dpdown", "d-pad down"},
      {"dpleft", "d-pad left"},
      {"dpright", "d-pad right"},
      {"start", "Start"},
      {"back", "Back"},
      {"leftstick", "left stick press"},
      {"rightstick", "right stick press"},
  };
  auto it = labels.find(part);
  // A part with no label is shown under its SDL name.
  return it == labels.end() ? part : it->second;
}

// The buttons the HUD also draws, which the mouse can click.
bool OnScreen(const std::string& button) {
  return button != "Land" && button.rfind("Ui", 0) != 0;
}

}  // namespace

void InputBindings::Publish(engine::ControlBindings& out) const {
  for (const Button& b : buttons) {
    engine::ControlBinding binding;
    binding.keys = b.keys;
    for (const auto& part : b.pad) binding.pad.push_back(PadLabel(part));
    if (OnScreen(b.name)) binding.mouse = "click its button on screen";
    out.Set(b.name, std::move(binding));
  }
  for (const Axis& a : axes) {
    engine::ControlBinding binding;
    // One entry for all four keys, in the order up, left, down, right, which gives W/A/S/D for
    // Move.
    binding.keys = {a.up + "/" + a.left + "/" + a.down + "/" + a.right};
    if (!a.stick.empty()) binding.pad = {a.stick + " stick"};
    // The mouse turns the view by a drag (the mapper's look axis).
    if (a.name == "Look") binding.mouse = "drag the mouse";
    out.Set(a.name, std::move(binding));
  }
}

// The values follow the member order in the structs: name, tap, keys, pad for a button, and name,
// up, down, left, right, stick for an axis. One key may serve several controls, as Escape does for
// Pause and UiBack. These names do not pass through IsKeyName or IsPadName, so a new one must be
// spelt as SDL knows it.
InputBindings InputBindings::Defaults() {
  InputBindings b;
  b.buttons = {
      {"Suck", false, {"Space"}, {"a"}},
      {"Fill", false, {"F"}, {"x"}},
      {"Sprint", false, {"Left Shift"}, {"rightshoulder", "righttrigger"}},
      {"Pickup", true, {"E"}, {"y"}},
      {"Land", true, {"Q"}, {"b"}},
      {"Focus", true, {"R"}, {"leftshoulder"}},
      {"Pause", true, {"Escape"}, {"start"}},
      {"Machine", true, {"M"}, {"dpup"}},
      {"Power1", true, {"1"}, {"dpleft"}},
      {"Power2", true, {"2"}, {"dpright"}},
      // Moving through the buttons of menus, panels and the services' overlays.
      {"UiPrevious", true, {"Up", "Left"}, {"dpup", "dpleft"}},
      {"UiNext", true, {"Down", "Right", "Tab"}, {"dpdown", "dpright"}},
      {"UiSubmit", true, {"Return", "Space"}, {"a"}},
      {"UiBack", true, {"Escape"}, {"b"}},
  };
  b.axes = {
      {"Move", "W", "S", "A", "D", "left"},
      {"Look", "Up", "Down", "Left", "Right", "right"},
  };
  return b;
}

std::filesystem::path InputBindings::DefaultPath() {
  // A variable that is set but empty counts as not set.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "skeeter" / "input.json";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".config" / "skeeter" / "input.json";
  }
  return {};
}

InputBindings InputBindings::Load(const std::filesystem::path& file, engine::Log& log,
                                  bool mustExist) {
  // An empty path is what DefaultPath gives when it finds no directory.
  if (file.empty()) return Defaults();
  engine::FileReader::Result read =
      engine::FileReader::Read(file, engine::FileReader::kConfigLimit);
  // Only a missing file can pass quietly; other read failures are warned of below whatever
  // `mustExist` says.
  if (read.problem == engine::FileReader::Problem::Missing && !mustExist) return Defaults();
  if (!read) {
    log.Warning("Input config {} line 1: {}; using the default bindings", file.string(),
                read.error);
    return Defaults();
  }
  return Parse(read.bytes, file.string(), log);
}

InputBindings InputBindings::Parse(const std::string& text, const std::string& file,
                                   engine::Log& log) {
  InputBindings b = Defaults();
  Warnings warnings;
  try {
    Apply(Json::parse(text, nullptr, true, /*ignore_comments=*/true), b, warnings);
  } catch (const Json::parse_error& e) {
    // parse_error derives from Json::exception, so it has to be caught first to keep its position.
    // `byte` counts from 1, hence the step back to an offset; the test for 0 keeps the unsigned
    // value from wrapping round.
    log.Warning("Input config {} line {}: not valid JSON ({}); using the default bindings", file,
                LineAt(text, e.byte > 0 ? e.byte - 1 : 0), e.what());
    return Defaults();
  } catch (const Json::exception& e) {
    log.Warning("Input config {} line 1: {}; using the default bindings", file, e.what());
    return Defaults();
  } catch (const Problem& p) {
    log.Warning("Input config {} line {}: {}; using the default bindings", file,
                LineOf(text, p.near), p.what);
    return Defaults();
  }
  // Reached only when nothing was thrown, so a rejected file logs its one fault and none of the
  // warnings gathered before it.
  for (const Problem& w : warnings) {
    log.Warning("Input config {} line {}: {}", file, LineOf(text, w.near), w.what);
  }
  return b;
}

// Writes the same shape that Parse reads, with unset keys and sticks as empty strings, which Parse
// accepts, so the result can serve as a config file.
nlohmann::json InputBindings::ToJson() const {
  Json root;
  for (const Button& b : buttons) {
    root["buttons"][b.name] = {{"type", b.tap ? "tap" : "hold"}, {"keys", b.keys}, {"pad", b.pad}};
  }
  for (const Axis& a : axes) {
    root["axes"][a.name] = {
        {"up", a.up}, {"down", a.down}, {"left", a.left}, {"right", a.right}, {"stick", a.stick}};
  }
  // As decimals a person would write (floats print as 0.20000000298...).
  auto tidy = [](float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; };
  // Rounds in double to four decimals: 0.2f times 10000 rounds to 2000, and dividing gives 0.2.
  root["deadZone"] = tidy(deadZone);
  root["mouseLookSensitivity"] = tidy(mouseLookSensitivity);
  root["touchStickRadius"] = tidy(touchStickRadius);
  return root;
}

std::string InputBindings::Describe() const {
  auto join = [](const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? std::string("-") : out;
  };
  std::string out;
  for (const Button& b : buttons) {
    // The widths are minimums: a longer name or key list pushes the rest of its line to the right
    // and is not cut.
    out += fmt::format("  {:<8} {:<5} keys: {:<12} pad: {}\n", b.name, b.tap ? "tap" : "hold",
                       join(b.keys), join(b.pad));
  }
  for (const Axis& a : axes) {
    out += fmt::format("  {:<8} axis  keys: {}/{}/{}/{}  pad: {} stick\n", a.name, a.up, a.left,
                       a.down, a.right, a.stick.empty() ? "no" : a.stick);
  }
  out += fmt::format("  deadZone {:g}, mouseLookSensitivity {:g}, touchStickRadius {:g}\n",
                     deadZone, mouseLookSensitivity, touchStickRadius);
  return out;
}

// Null when no button has the name. The pointer goes into `buttons`, so changing that vector can
// leave it dangling.
const InputBindings::Button* InputBindings::FindButton(const std::string& name) const {
  for (const Button& b : buttons) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

}  // namespace app
