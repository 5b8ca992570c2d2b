#include <algorithm>
#include <vector>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/DrawNode.h"
#include "map/MapDocument.h"
#include "shell/AppManager.h"

// --- the window's nodes and lines during a pan, from map cells ---
// While the map pans, every node sits at its stored place plus one offset, so the nodes and
// lines that may meet the window are found from cells of stored coordinates instead of by a
// walk over the whole map; a node drag asks them too, adding the lines of what it moves.
// Anything else (an appearance animation, a capture, the Star Tree) takes the full walk.

namespace {
bool drawnEarlier(const SprtNode* a, const SprtNode* b) {
    return a->plotSerial < b->plotSerial;
}
// Adds more (in any order) to sorted (in drawing order), which stays in drawing order, each
// node once.
void mergeInDrawingOrder(std::vector<SprtNode*>& sorted, std::vector<SprtNode*> more) {
    std::sort(more.begin(), more.end(), drawnEarlier);
    std::vector<SprtNode*> both;
    both.reserve(sorted.size() + more.size());
    std::merge(sorted.begin(), sorted.end(), more.begin(), more.end(), std::back_inserter(both),
               drawnEarlier);
    both.erase(std::unique(both.begin(), both.end()), both.end());
    sorted.swap(both);
}
// Changed nodes are asked besides the cells, on every frame, up to this many; beyond, the cells
// are filed again whole.
constexpr size_t kChangedNodesAsked = 512;
}  // namespace

void HelloWorld::canvasNodeChanged(SprtNode* node, bool placementToo) {
    if (placementToo) placementBoxesStale_ = true;
    if (canvasCellsStale_ || node->listedChanged) return;
    if (changedNodes_.size() >= kChangedNodesAsked) {
        canvasCellsStale_ = true;
        return;
    }
    node->listedChanged = true;
    changedNodes_.push_back(node);
}

void HelloWorld::addChangedNodes(std::vector<SprtNode*>& hits) const {
    if (!changedNodes_.empty()) mergeInDrawingOrder(hits, changedNodes_);
}

void HelloWorld::nodeShown(SprtNode* node) {
    // Only the map's own nodes (not the Star Tree's, nor one not on the canvas yet).
    if (node->listedShown || !nodesLayer || node->getParent() != nodesLayer) return;
    node->listedShown = true;
    shownNodes_.push_back(node);
}

void HelloWorld::forgetCanvasCells() {
    for (SprtNode* n : changedNodes_) n->listedChanged = false;
    changedNodes_.clear();
    nodeCells_.clear();
    lineCells_.clear();
    linkedNodes_.clear();
    for (SprtNode* n : shownNodes_) n->listedShown = false;
    shownNodes_.clear();
    for (SprtNode* n : hiddenBuilt_) n->listedHidden = false;
    hiddenBuilt_.clear();
    canvasChanged();
}

void HelloWorld::releaseFarVisuals(bool everywhere) {
    if (!rootNode) return;
    // A window's width and height beyond the window on every side, in stored coordinates.
    const eng::Rect w = visibleCanvasRect();
    const auto [dx, dy] = plotShift();
    const float minX = w.getMinX() - w.size.width - dx, maxX = w.getMaxX() + w.size.width - dx;
    const float minY = w.getMinY() - w.size.height - dy, maxY = w.getMaxY() + w.size.height - dy;
    auto far = [&](const SprtNode* n) {
        return n->storedX < minX || n->storedX > maxX || n->storedY < minY || n->storedY > maxY;
    };
    if (everywhere) {
        for (const auto& n : allNodes) {
            if (n->hasVisuals() && !n->isVisible() && far(n.get())) n->releaseVisuals();
        }
    }
    std::erase_if(hiddenBuilt_, [&](SprtNode* n) {
        const bool done =
            !n->isAlive || !n->hasVisuals() || n->isVisible() || (far(n) && n->releaseVisuals());
        if (done) n->listedHidden = false;
        return done;
    });
}

bool HelloWorld::canPanFromCells() const {
    return cullLinesToWindow && (!generationTimerRunning || growingAsked_) && rootNode && linesDrawNode &&
           !AppManager::sharedAppManager()->session.treeShown;
}

void HelloWorld::refileCanvasCells() {
    // Nodes still growing in stay asked: they are not where they are filed yet.
    if (!generationTimerRunning) {
        for (SprtNode* n : changedNodes_) n->listedChanged = false;
        changedNodes_.clear();
    }
    nodeCells_.clear();
    lineCells_.clear();
    linkedNodes_.clear();
    cellHalfW_ = cellHalfH_ = 0;
    for (const auto& n : allNodes) {
        if (!n->isAlive) continue;
        // Filed by its centre; a question widens its rectangle by the largest half box.
        nodeCells_.add(n.get(), n->storedX, n->storedY, n->storedX, n->storedY);
        cellHalfW_ = std::max(cellHalfW_, n->widthBound() / 2);
        cellHalfH_ = std::max(cellHalfH_, n->getContentSize().height / 2);
        if (!n->linkedNodes.empty()) linkedNodes_.push_back(n.get());
        const SprtNode* p = n->parent;
        if (!p || p == n.get()) continue;
        lineCells_.add(n.get(), std::min(n->storedX, p->storedX), std::min(n->storedY, p->storedY),
                       std::max(n->storedX, p->storedX), std::max(n->storedY, p->storedY));
    }
    canvasCellsStale_ = false;
}

void HelloWorld::panFromCells() {
    if (canvasCellsStale_) refileCanvasCells();
    const eng::Rect w = visibleCanvasRect();
    // Window to stored coordinates: every node is at its stored place plus the root's offset.
    const auto [dx, dy] = plotShift();
    const float minX = w.getMinX() - dx, maxX = w.getMaxX() - dx;
    const float minY = w.getMinY() - dy, maxY = w.getMaxY() - dy;

    // The cull: nodes that may be inside now, and those shown before (they may have left).
    nodeCells_.query(minX - cellHalfW_, minY - cellHalfH_, maxX + cellHalfW_, maxY + cellHalfH_, cellHits_);
    addChangedNodes(cellHits_);
    const std::vector<SprtNode*> before = std::move(shownNodes_);
    shownNodes_.clear();
    for (SprtNode* n : before) n->listedShown = false;
    for (SprtNode* n : cellHits_) chkIfNodeInside(n);
    for (SprtNode* n : before) {
        if (!n->listedShown) chkIfNodeInside(n);  // not shown again from the cells just now
    }
    // What stays listed is what is shown now.
    std::erase_if(shownNodes_, [](SprtNode* n) {
        if (n->isVisible()) return false;
        n->listedShown = false;
        return true;
    });
    for (SprtNode* n : cellHits_) {
        if (n->isVisible()) nodeShown(n);
    }
    for (SprtNode* n : before) {
        if (n->isVisible()) {
            nodeShown(n);
        } else if (!n->listedHidden) {
            n->listedHidden = true;
            hiddenBuilt_.push_back(n);
        }
    }
    releaseFarVisuals(false);

    drawLinesFromCells({});
}

void HelloWorld::drawLinesFromCells(const std::vector<SprtNode*>& moved) {
    if (canvasCellsStale_) refileCanvasCells();
    const eng::Rect w = lineWindow();
    const auto [dx, dy] = plotShift();
    // The lines, in the order the full walk draws them: those filed near the window, those of
    // nodes that moved since they were filed (and of their children), and every cross-link.
    lineCells_.query(w.getMinX() - dx, w.getMinY() - dy, w.getMaxX() - dx, w.getMaxY() - dy, cellHits_);
    std::vector<SprtNode*> drawn;
    drawn.reserve(cellHits_.size() + linkedNodes_.size() + moved.size());
    std::merge(cellHits_.begin(), cellHits_.end(), linkedNodes_.begin(), linkedNodes_.end(),
               std::back_inserter(drawn), drawnEarlier);
    if (!moved.empty() || !changedNodes_.empty()) {
        // A changed node's own line and its children's lines were filed where it was.
        std::vector<SprtNode*> extra = moved;
        extra.insert(extra.end(), changedNodes_.begin(), changedNodes_.end());
        const MapModel& model = document().model();
        const size_t parents = extra.size();
        for (size_t i = 0; i < parents; ++i) {
            const SprtNode* n = extra[i];
            if (!n->isAlive) continue;
            for (int id : model.childrenOf(n->nodeId)) {
                if (SprtNode* child = findNodeWithID(id)) extra.push_back(child);
            }
        }
        mergeInDrawingOrder(drawn, std::move(extra));
    }
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    linesDrawNode->clear();
    for (SprtNode* n : drawn) drawLinesOfNode(n, &w);
}

SprtNode* HelloWorld::firstNodeHit(eng::Vec2 point, const std::function<bool(SprtNode*)>& hit) {
    auto can = [&](SprtNode* n) { return n->isAlive && n->isShown && hit(n); };
    // Moved nodes (a drag under way) are filed where they were: then every node is asked.
    if (!canPanFromCells() || subtreeMoved) {
        for (const auto& n : allNodes) {
            if (can(n.get())) return n.get();
        }
        return nullptr;
    }
    if (canvasCellsStale_) refileCanvasCells();
    const eng::Vec2 stored = point - plotShift();
    const float x = stored.x, y = stored.y;
    nodeCells_.query(x - cellHalfW_, y - cellHalfH_, x + cellHalfW_, y + cellHalfH_, cellHits_);
    addChangedNodes(cellHits_);
    // A picture stands above its pill: the nodes on screen are asked too.
    mergeInDrawingOrder(cellHits_, shownNodes_);
    for (SprtNode* n : cellHits_) {
        if (can(n)) return n;
    }
    return nullptr;
}

std::vector<SprtNode*> HelloWorld::shownMapNodes() {
    std::erase_if(shownNodes_, [](SprtNode* n) {
        if (n->isVisible()) return false;
        n->listedShown = false;
        return true;
    });
    std::vector<SprtNode*> out = shownNodes_;
    std::sort(out.begin(), out.end(), drawnEarlier);
    return out;
}
