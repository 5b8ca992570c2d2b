#pragma once

#include <string>

namespace eng {

// Where files are: the app's writable directory and the root of its bundled images.
class FileUtils {
public:
    static FileUtils* getInstance();

    // Always ends with "/". Created by the host if missing.
    const std::string& getWritablePath() const { return writablePath_; }
    void setWritablePath(const std::string& dir);
    // Root against which relative resource names ("iPhoneRetina/x_IPR.png") resolve.
    const std::string& getAssetRoot() const { return assetRoot_; }
    void setAssetRoot(const std::string& dir);

    // Absolute paths unchanged; others under the asset root.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& path) const;
    // Empty when unreadable.
    std::string getStringFromFile(const std::string& path) const;

private:
    std::string writablePath_ = "./";
    std::string assetRoot_ = "./";
};

}  // namespace eng
