#include "engine/data/JsonFile.h"

#include <fmt/format.h>

namespace engine {

namespace {

// nlohmann's messages start with "[json.exception...] parse error at line L, column C: ";
// keep only what follows, since the line and column are given separately.
std::string PlainParseMessage(const std::string& what) {
  size_t column = what.find("column ");
  size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
  if (colon != std::string::npos) return what.substr(colon + 2);
  size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// The byte at which brackets first nest deeper than `limit`, outside strings and comments;
// npos when they never do. Deeper files are refused before parsing, so nothing that walks
// a document recursively can run out of stack.
size_t FindTooDeep(std::string_view text, int limit) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      i = text.find('\n', i);
      if (i == std::string_view::npos) return i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i = text.find("*/", i + 2);
      if (i == std::string_view::npos) return i;
      ++i;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

std::string LineAndColumn(std::string_view text, size_t byte) {
  size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return fmt::format("line {}, column {}", line, end - lineStart + 1);
}

}  // namespace

std::shared_ptr<const Json> ParseJson(std::string_view text, FieldContext& errors) {
  if (size_t at = FindTooDeep(text, kMaxJsonDepth); at != std::string_view::npos) {
    errors.Error("", fmt::format("{}: lists and objects nest deeper than {} levels",
                                 LineAndColumn(text, at + 1), kMaxJsonDepth));
    return nullptr;
  }
  try {
    return std::make_shared<const Json>(
        Json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true));
  } catch (const Json::parse_error& e) {
    errors.Error("", LineAndColumn(text, e.byte) + ": " + PlainParseMessage(e.what()));
  } catch (const Json::exception& e) {
    errors.Error("", PlainParseMessage(e.what()));
  }
  return nullptr;
}

std::string PointerTo(const std::string& parent, std::string_view key) {
  std::string out = parent;
  out += '/';
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string PointerTo(const std::string& parent, size_t index) {
  return parent + "/" + std::to_string(index);
}

}  // namespace engine
