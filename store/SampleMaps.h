#pragma once

#include <array>
#include <string>

// The sample map written into a new database: one map row and 25 nodes whose titles exist in
// ten languages. Geometry, colours and links are the same in every language.
class SampleMaps {
public:
    static constexpr int kNodeCount = 25;
    static constexpr int kMapIcon = 6;

    struct Node {
        int nodeId;
        int parentId;
        int level;
        int color;
        double cx, cy;  // position on a phone, before the window adjustment
        const char* note;
        const char* link;
    };

    struct Language {
        const char* code;  // null for the default (English) map
        const char* mapTitle;
        std::array<const char*, kNodeCount> titles;  // in the order of nodes()
    };

    static const std::array<Node, kNodeCount>& nodes();
    // The map for a language code, compared exactly; the English map for any other code.
    static const Language& languageFor(const std::string& code);
    // True for the English map, whose y positions are shifted by the window height.
    static bool isDefault(const Language& language);
    // Stored position of a node for the given scales and window height.
    static float storedX(const Node& node, const Language& language, float layoutScaleX);
    static float storedY(const Node& node, const Language& language, float layoutScaleY, int windowHeight);
};
