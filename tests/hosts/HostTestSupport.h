#pragma once

#include <string>

// Helpers shared by the host tests.
namespace hosttest {

// A temporary directory removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Writes a w x h PNG of one colour; returns its path.
std::string writeSolidPng(const std::string& path, int w, int h, double r, double g, double b);

// Width and height of a PNG file, or {-1, -1} when it cannot be read.
std::pair<int, int> pngSize(const std::string& path);

}  // namespace hosttest
