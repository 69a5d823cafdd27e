#include "app/input/InputBindings.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace app {

namespace {

using Json = nlohmann::json;

// A problem in the file: what, and the text to find its line by.
struct Problem {
  std::string what;
  std::string near;
};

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
  return SDL_GameControllerGetButtonFromString(name.c_str()) != SDL_CONTROLLER_BUTTON_INVALID ||
         name == "lefttrigger" || name == "righttrigger";
}

std::vector<std::string> Names(const Json& j, const char* field, const std::string& owner,
                               bool (*valid)(const std::string&), const char* kind) {
  std::vector<std::string> out;
  if (!j.contains(field)) return out;
  const Json& list = j.at(field);
  if (!list.is_array()) throw Problem{owner + "." + field + " must be a list of names", owner};
  for (const Json& n : list) {
    if (!n.is_string()) throw Problem{owner + "." + field + " must hold names", owner};
    std::string name = n.get<std::string>();
    if (!valid(name))
      throw Problem{"unknown " + std::string(kind) + " '" + name + "'", '"' + name + '"'};
    out.push_back(name);
  }
  return out;
}

InputBindings::Button ReadButton(const std::string& name, const Json& j) {
  if (!j.is_object()) throw Problem{"button '" + name + "' must be an object", '"' + name + '"'};
  InputBindings::Button b;
  b.name = name;
  std::string type = j.value("type", "hold");
  if (type != "hold" && type != "tap") {
    throw Problem{"button '" + name + "': type must be \"hold\" or \"tap\"", '"' + type + '"'};
  }
  b.tap = type == "tap";
  b.keys = Names(j, "keys", name, IsKeyName, "key name");
  b.pad = Names(j, "pad", name, IsPadName, "pad button");
  return b;
}

InputBindings::Axis ReadAxis(const std::string& name, const Json& j) {
  if (!j.is_object()) throw Problem{"axis '" + name + "' must be an object", '"' + name + '"'};
  InputBindings::Axis a;
  a.name = name;
  for (auto [field, slot] :
       {std::pair{"up", &a.up}, {"down", &a.down}, {"left", &a.left}, {"right", &a.right}}) {
    *slot = j.value(field, "");
    if (!slot->empty() && !IsKeyName(*slot)) {
      throw Problem{"unknown key name '" + *slot + "'", '"' + *slot + '"'};
    }
  }
  a.stick = j.value("stick", "");
  if (!a.stick.empty() && a.stick != "left" && a.stick != "right") {
    throw Problem{"axis '" + name + "': stick must be \"left\" or \"right\"", '"' + a.stick + '"'};
  }
  return a;
}

template <class T>
void Replace(std::vector<T>& list, T item) {
  for (T& existing : list) {
    if (existing.name == item.name) {
      existing = std::move(item);
      return;
    }
  }
  list.push_back(std::move(item));
}

float ReadNumber(const Json& j, const char* field, float fallback) {
  if (!j.contains(field)) return fallback;
  if (!j.at(field).is_number()) throw Problem{std::string(field) + " must be a number", field};
  return j.at(field).get<float>();
}

void Apply(const Json& root, InputBindings& b) {
  if (!root.is_object()) throw Problem{"the file must hold an object", "{"};
  if (root.contains("buttons")) {
    if (!root["buttons"].is_object()) throw Problem{"\"buttons\" must be an object", "buttons"};
    for (auto& [name, j] : root["buttons"].items()) Replace(b.buttons, ReadButton(name, j));
  }
  if (root.contains("axes")) {
    if (!root["axes"].is_object()) throw Problem{"\"axes\" must be an object", "axes"};
    for (auto& [name, j] : root["axes"].items()) Replace(b.axes, ReadAxis(name, j));
  }
  b.deadZone = ReadNumber(root, "deadZone", b.deadZone);
  b.mouseLookSensitivity = ReadNumber(root, "mouseLookSensitivity", b.mouseLookSensitivity);
  b.touchStickRadius = ReadNumber(root, "touchStickRadius", b.touchStickRadius);
}

}  // namespace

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
  };
  b.axes = {
      {"Move", "W", "S", "A", "D", "left"},
      {"Look", "Up", "Down", "Left", "Right", "right"},
  };
  return b;
}

std::filesystem::path InputBindings::DefaultPath() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "skeeter" / "input.json";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".config" / "skeeter" / "input.json";
  }
  return {};
}

InputBindings InputBindings::Load(const std::filesystem::path& file, engine::Log& log) {
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return Defaults();
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    log.Warning("Input config {} line 1: cannot be read; using the default bindings",
                file.string());
    return Defaults();
  }
  return Parse(text.str(), file.string(), log);
}

InputBindings InputBindings::Parse(const std::string& text, const std::string& file,
                                   engine::Log& log) {
  InputBindings b = Defaults();
  try {
    Apply(Json::parse(text, nullptr, true, /*ignore_comments=*/true), b);
  } catch (const Json::parse_error& e) {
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
  return b;
}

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

const InputBindings::Button* InputBindings::FindButton(const std::string& name) const {
  for (const Button& b : buttons) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

}  // namespace app
