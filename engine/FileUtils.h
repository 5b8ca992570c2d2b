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
    // The whole of the regular file at path, taken as given (a relative path from the current
    // directory). False when it is no regular file or cannot be read.
    static bool readFile(const std::string& path, std::string& out);

private:
    std::string writablePath_ = "./";
    std::string assetRoot_ = "./";
};

}  // namespace eng
