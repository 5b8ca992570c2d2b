#pragma once

#include <string>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

// The fonts and the preloaded textures every node of the editor is drawn with.
struct NodeTextures {
    std::string primaryFont = "fonts/arial.ttf";
    std::string secondaryFont = "fonts/arial.ttf";
    bool texturesLoaded = false;

    // Single texture handles: the last of each node kind loaded by the loop, then the buttons.
    eng::RefPtr<eng::Texture2D> halfCircleTexture;
    eng::RefPtr<eng::Texture2D> nodeTexture;
    eng::RefPtr<eng::Texture2D> halfCircleFillTexture;
    eng::RefPtr<eng::Texture2D> nodeFillTexture;
    eng::RefPtr<eng::Texture2D> collapseTexture;         // "btn_node_collapse"
    eng::RefPtr<eng::Texture2D> expandTexture;           // "btn_node_expand"
    eng::RefPtr<eng::Texture2D> sprtNodeTexture;         // "sprt_node"
    eng::RefPtr<eng::Texture2D> highlightDottedTexture;  // "node_highlightDotted"
    eng::RefPtr<eng::Texture2D> noteOpenTexture;         // "btn_node_note_open"
    // 15 entries each once loaded; index = colour id + 1. Entries may be null (missing image).
    std::vector<eng::RefPtr<eng::Texture2D>> halfCircleTextures;      // "oval_node_halfCircle_%d"
    std::vector<eng::RefPtr<eng::Texture2D>> nodeTextures;            // "oval_node_%d"
    std::vector<eng::RefPtr<eng::Texture2D>> halfCircleFillTextures;  // "oval_node_halfCircle_%d_Fill"
    std::vector<eng::RefPtr<eng::Texture2D>> nodeFillTextures;        // "oval_node_%d_Fill"
};
