#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class Node;
}

// The scene graph as JSON: one object per node with its class name, tag, box and anchor in window
// coordinates, z-order, visibility, opacity, text or enabled state where it has one, and its
// children in z-order.
class SceneDumper {
public:
    static nlohmann::json dump(const eng::Node& node);
    // Class name without namespace ("Sprite", "SprtNode").
    static std::string typeName(const eng::Node& node);
    // Writes dump(node) to path. Returns false when the file could not be written.
    static bool writeFile(const eng::Node& node, const std::string& path, std::string* error = nullptr);
};
