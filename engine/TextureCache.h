#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "RefPtr.h"
#include "Texture2D.h"

namespace eng {

// Textures by file name. addImage resolves the name through FileUtils (asset root or absolute
// path) and keeps one reference on each texture it loaded.
class TextureCache {
public:
    static TextureCache* getInstance();

    // Null when the image cannot be loaded. A missing name is tried again on every call (the
    // file may appear later) but logged only the first time.
    Texture2D* addImage(const std::string& fileName);
    Texture2D* getTextureForKey(const std::string& fileName) const;
    void removeTextureForKey(const std::string& fileName);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::unordered_set<std::string> reportedMissing_;
};

}  // namespace eng
