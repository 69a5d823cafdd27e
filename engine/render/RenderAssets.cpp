/*
 * Loads textures, sprites and fonts on first request and keeps them in maps keyed by the path
 * text, so later requests return the same object. A failure is stored as null under its key, which
 * prevents a second disk read and a second log entry. Sprites are built on top of cached textures,
 * so replacing a texture also has to drop its sprite.
 */
#include "engine/render/RenderAssets.h"

#include "engine/core/Log.h"

namespace engine {

std::filesystem::path RenderAssets::Resolve(std::string_view path) const {
  std::filesystem::path p(path);
  return p.is_absolute() ? p : _root / p;
}

Texture* RenderAssets::LoadTexture(std::string_view path) {
  std::string key(path);
  if (auto it = _textures.find(key); it != _textures.end()) return it->second.get();
  std::string error;
  std::unique_ptr<Texture> texture = Texture::Load(Resolve(path), &error);
  if (texture) {
    texture->SetAssetPath(key);
  } else {
    _log.Error("Texture '{}' not loaded ({}): {}", key, Resolve(path).string(), error);
  }
  return (_textures[key] = std::move(texture)).get();
}

Sprite* RenderAssets::LoadSprite(std::string_view path) {
  std::string key(path);
  if (auto it = _sprites.find(key); it != _sprites.end()) return it->second.get();
  Texture* texture = LoadTexture(path);
  // A null texture is cached as a null sprite; LoadTexture has already logged why.
  return (_sprites[key] = texture ? Sprite::Whole(*texture) : nullptr).get();
}

Font* RenderAssets::LoadFont(std::string_view path) {
  // An empty path shares the default font's cache entry, so both ways of asking give one Font.
  std::string key(path.empty() ? std::string_view(_defaultFontPath) : path);
  if (auto it = _fonts.find(key); it != _fonts.end()) return it->second.get();
  std::unique_ptr<Font> font;
  if (key.empty()) {
    _log.Error("Font not loaded: the text names no font and there is no default font");
  } else {
    std::string error;
    font = Font::Load(Resolve(key), &error);
    if (font) {
      font->SetAssetPath(key);
    } else {
      _log.Error("Font '{}' not loaded ({}): {}", key, Resolve(key).string(), error);
    }
  }
  return (_fonts[key] = std::move(font)).get();
}

Texture* RenderAssets::AddTexture(std::string path, std::unique_ptr<Texture> texture) {
  if (texture) texture->SetAssetPath(path);
  // The cached sprite took its rect from the old texture, or is null from a failed load; the next
  // LoadSprite builds a fresh one.
  _sprites.erase(path);
  return (_textures[std::move(path)] = std::move(texture)).get();
}

}  // namespace engine
