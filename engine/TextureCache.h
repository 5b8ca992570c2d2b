#pragma once

#include <string>
#include <unordered_map>

#include "RefPtr.h"
#include "Texture2D.h"

namespace eng {

// Textures by file name. addImage resolves the name through FileUtils (asset root or absolute
// path) and keeps one reference on each texture it loaded.
class TextureCache {
public:
    static TextureCache* getInstance();

    // Null (and one log line) when the image cannot be loaded.
    Texture2D* addImage(const std::string& fileName);
    Texture2D* getTextureForKey(const std::string& fileName) const;
    void removeTextureForKey(const std::string& fileName);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace eng
