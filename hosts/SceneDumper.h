#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class Node;
class Texture2D;
}  // namespace eng

// The scene graph as JSON: one object per node with its class name, tag, box and anchor in window
// coordinates, z-order, visibility, opacity, text or enabled state where it has one, the image
// of sprites and image buttons, and its children in z-order.
class SceneDumper {
public:
    static nlohmann::json dump(const eng::Node& node);
    // Class name without namespace ("Sprite", "SprtNode").
    static std::string typeName(const eng::Node& node);
    // The base name an image was asked for by: its file name without folder, ".png" and the
    // device suffix ("iPhoneRetina/add_node_btn_IPR.png" gives "add_node_btn"). Empty for no
    // texture or one not read from a file.
    static std::string imageName(const eng::Texture2D* texture);
    // Writes dump(node) to path. Returns false when the file could not be written.
    static bool writeFile(const eng::Node& node, const std::string& path, std::string* error = nullptr);
};
