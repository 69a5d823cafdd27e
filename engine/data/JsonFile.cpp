#include "engine/data/JsonFile.h"

#include <fmt/format.h>

#include <unordered_set>
#include <vector>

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

// Builds the document as the library's parser does, and notes each key given twice in one
// object (the library keeps the last one without a word). The parser calls these by the
// type it is given, so hiding the base's methods is enough.
class DuplicateKeyWatch : public nlohmann::detail::json_sax_dom_parser<Json> {
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;

 public:
  explicit DuplicateKeyWatch(Json& result) : Base(result, /*allow_exceptions=*/true) {}
  // The JSON pointers of the second (and later) copies of a key.
  std::vector<std::string> duplicates;

  bool start_object(std::size_t n) {
    _open.push_back({true});
    return Base::start_object(n);
  }
  bool key(string_t& k) {
    Container& c = _open.back();
    c.key = k;
    if (!c.keys.insert(k).second) duplicates.push_back(Where());
    return Base::key(k);
  }
  bool end_object() {
    _open.pop_back();
    Advance();
    return Base::end_object();
  }
  bool start_array(std::size_t n) {
    _open.push_back({false});
    return Base::start_array(n);
  }
  bool end_array() {
    _open.pop_back();
    Advance();
    return Base::end_array();
  }
  bool null() { return Advance(), Base::null(); }
  bool boolean(bool v) { return Advance(), Base::boolean(v); }
  bool number_integer(number_integer_t v) { return Advance(), Base::number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return Advance(), Base::number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) {
    return Advance(), Base::number_float(v, s);
  }
  bool string(string_t& v) { return Advance(), Base::string(v); }
  bool binary(binary_t& v) { return Advance(), Base::binary(v); }

 private:
  struct Container {
    bool isObject;
    std::unordered_set<std::string> keys = {};
    std::string key = {};
    size_t index = 0;
  };
  // A value ended: the list it is in moves on to its next element.
  void Advance() {
    if (!_open.empty() && !_open.back().isObject) ++_open.back().index;
  }
  std::string Where() const {
    std::string pointer;
    for (const Container& c : _open) {
      pointer = c.isObject ? PointerTo(pointer, c.key) : PointerTo(pointer, c.index);
    }
    return pointer;
  }

  std::vector<Container> _open;
};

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
    auto document = std::make_shared<Json>();
    DuplicateKeyWatch watch(*document);
    Json::sax_parse(text.begin(), text.end(), &watch, Json::input_format_t::json, /*strict=*/true,
                    /*ignore_comments=*/true);
    for (const std::string& pointer : watch.duplicates) {
      errors.Warning(pointer,
                     "this key is given more than once in its object; the last one is used");
    }
    return document;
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
