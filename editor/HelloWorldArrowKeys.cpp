/*
 * Finds the node that lies in a given direction from the selected one, and selects a node handed
 * to it. The search compares stored positions and changes nothing; the selection is refused while
 * an auto move runs.
 */
#include <cmath>
#include <limits>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "shell/AppManager.h"

// --- the arrow keys walk from the selected node ---

SprtNode* HelloWorld::nearestNodeToward(eng::Vec2 direction) const {
    const SprtNode* from = selectedNode && selectedNode->isAlive ? selectedNode : nullptr;
    const float length = direction.length();
    // The negated test also refuses a NaN length, ahead of the division.
    if (!from || !(length > 0)) return nullptr;
    const eng::Vec2 way = direction / length;
    SprtNode* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const auto& n : allNodes) {
        SprtNode* node = n.get();
        if (node == from || !node->isAlive || !node->isShown || !node->isVisible()) continue;
        const eng::Vec2 d(node->storedX - from->storedX, node->storedY - from->storedY);
        const float along = d.x * way.x + d.y * way.y;
        const float across = std::abs(d.x * way.y - d.y * way.x);
        // Within 45 degrees of the direction; straight ahead beats off to the side.
        if (!(along > 0) || across > along) continue;
        // Going right, a node at (100, 0) scores 100 and one at (60, 30) scores 60 + 2 * 30 = 120,
        // so the farther one wins.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = node;
        }
    }
    return best;
}

void HelloWorld::selectAndCentre(SprtNode* node) {
    if (!node || !node->isAlive || autoMoveRunning) return;
    showHideTappedOptions(false, nullptr);
    if (node != selectedNode) checkForSelecetedOpenNode();
    nodeSelected(node);
}
