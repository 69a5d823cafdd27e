#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class Log;

// Textures, sprites and fonts loaded once per asset path and shared. Paths are relative to
// the asset root unless absolute. A file that cannot be loaded is logged once, with its path,
// and reads as null from then on: whoever shows it draws nothing or a flat colour.
class RenderAssets {
 public:
  explicit RenderAssets(Log& log) : _log(log) {}

  void SetRoot(std::filesystem::path root) { _root = std::move(root); }
  const std::filesystem::path& Root() const { return _root; }
  std::filesystem::path Resolve(std::string_view path) const;

  Texture* LoadTexture(std::string_view path);
  // A sprite covering the whole texture at `path`.
  Sprite* LoadSprite(std::string_view path);
  Font* LoadFont(std::string_view path);

  // The font of texts that name none.
  void SetDefaultFontPath(std::string path) { _defaultFontPath = std::move(path); }
  const std::string& DefaultFontPath() const { return _defaultFontPath; }

  // Registers a texture made in code under a path, replacing what was there.
  Texture* AddTexture(std::string path, std::unique_ptr<Texture> texture);

 private:
  template <class T>
  using Cache = std::unordered_map<std::string, std::unique_ptr<T>>;  // null: failed before

  Log& _log;
  std::filesystem::path _root = "assets";
  std::string _defaultFontPath;
  Cache<Texture> _textures;
  Cache<Sprite> _sprites;
  Cache<Font> _fonts;
};

}  // namespace engine
