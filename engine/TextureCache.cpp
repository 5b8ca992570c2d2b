/*
 * Loads an image on the first request for its name and serves later requests from a map, which
 * keys on the name as given, not the resolved path.
 */
#include "TextureCache.h"

#include "FileUtils.h"
#include "Log.h"

namespace eng {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

Texture2D* TextureCache::addImage(const std::string& fileName) {
    if (auto it = textures_.find(fileName); it != textures_.end()) return it->second.get();
    if (fileName.empty()) return nullptr;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    // Quiet, because the once-per-name log line is written below.
    RefPtr<Texture2D> texture = Texture2D::createWithFile(path, /*quiet=*/true);
    if (!texture) {
        if (reportedMissing_.insert(fileName).second) Log::info("image not loaded: %s", path.c_str());
        return nullptr;
    }
    // A later failure of this name is logged again.
    reportedMissing_.erase(fileName);
    // Taken before the move, which empties the local pointer.
    Texture2D* raw = texture.get();
    textures_.emplace(fileName, std::move(texture));
    return raw;
}

Texture2D* TextureCache::getTextureForKey(const std::string& fileName) const {
    auto it = textures_.find(fileName);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& fileName) {
    // Drops only the cache's reference; a sprite using the texture keeps it.
    textures_.erase(fileName);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace eng
