#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/DrawNode.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "map/AddNodeCommand.h"
#include "map/MapDocument.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"
#include "theme/ThemeTable.h"
#include "ui/HUD.h"

namespace {
namespace keys = settings_keys;
namespace tt = theme_table;

constexpr const char* kTitleCommaCode = "~!#";

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from)) s.replace(at, from.size(), to);
    return s;
}

eng::SettingsStore* settings() {
    return eng::SettingsStore::getInstance();
}
}  // namespace

// --- plotting ---

void HelloWorld::showMap(int mapId) {
    setLastlyOpenRootID(mapId);
    document().open(mapId);
    nextNodeId = 0;
    branchColorCounter = 1;
    dropAllNodes();
    collectedNodes.clear();
    // The map opens unpanned at whole size; its remembered zoom is applied once it is plotted.
    if (nodesLayer) {
        canvasScale = 1.0f;
        nodesLayer->setScale(1.0f);
        nodesLayer->setPosition(0, 0);
    }
    DatabaseManager::sharedDatabaseManager()->getDetailsOfMapAndPlot(mapId);
    restoreZoom();
}

void HelloWorld::dropAllNodes() {
    forgetCanvasCells();
    growingAsked_ = true;
    highlighted_.clear();
    nodeById_.clear();
    allNodes.clear();
    if (nodesLayer) {
        // Deleted nodes stay on the layer until the map goes; take them all off now, in one sweep.
        std::vector<eng::Node*> nodes;
        for (eng::Node* child : nodesLayer->getChildren()) {
            if (dynamic_cast<SprtNode*>(child)) nodes.push_back(child);
        }
        nodesLayer->removeChildren(nodes, true);
    }
    if (hud) hud->dropStaleSearchRows();
    rootNode = selectedNode = tappedNode = pictureTargetNode = wobblingNode = nullptr;
    if (linesDrawNode) linesDrawNode->clear();
}

void HelloWorld::plotRootNode(std::string title, std::string note, std::string link, int iconId,
                              std::string linkedIdsString) {
    AppManager* app = AppManager::sharedAppManager();
    DatabaseManager* db = DatabaseManager::sharedDatabaseManager();
    const std::string rootTitle = importing ? title : db->getTitleOfMap(app->session.currentMapId);
    // The root sits at the window's centre; after a resize it keeps the place it had, so that the
    // map keeps its shape.
    if (pendingRootKept && !importing)
        rootHome_ = pendingRoot;
    else
        rootHome_ = eng::Vec2(screenWidth / 2.0f, screenHeight / 2.0f);
    pendingRootKept = false;
    plotNode(rootHome_.x, rootHome_.y, true, nextNodeId, 0, rootNode, importing, true, rootTitle,
             std::move(note), std::move(link), tt::kRootColor, iconId, std::move(linkedIdsString));
    if (!importing) {
        plotNodes();
        feedInitialLinkedNodesArray();
    }
    app->session.homeMapName = title;
}

void HelloWorld::plotNodes() {
    DatabaseManager::sharedDatabaseManager()->getNodesFromDB(
        AppManager::sharedAppManager()->session.currentMapId);
    schedule(&HelloWorld::mapPlottingComplete, kPlottingCompleteDelay);
}

void HelloWorld::plotNode(float x, float y, bool isRoot, int nodeId, int level, SprtNode* parent,
                          bool imported, bool isNew, std::string title, std::string note, std::string link,
                          int colorId, int iconId, std::string linkedIdsString, bool hasPicture) {
    if (!nodesLayer) {
        eng::Log::info("editor: node %d not plotted, the editor has no canvas", nodeId);
        return;
    }
    if (!isRoot && !parent) {
        eng::Log::info("editor: node %d skipped, its parent is not on the canvas", nodeId);
        return;
    }
    AppManager* app = AppManager::sharedAppManager();
    title = replaceAll(std::move(title), kTitleCommaCode, ",");
    if (!isRoot && app->session.plotTarget == kPlotTargetEditor && imported) {
        // An import builds a new map whole, in its own scope; its history starts after it. The
        // store chooses the id inside the write (the one asked for unless another writer took it).
        const int stored = DatabaseManager::sharedDatabaseManager()->insertNodeToDB(
            nodeId, app->session.currentMapId, parent->nodeId, level, false, x, y, title, note, link, colorId,
            iconId);
        if (stored != 0) nodeId = stored;
    }

    auto node = eng::makeRef<SprtNode>(x, y, isRoot, nodeId, level, title, note, link, colorId, iconId,
                                       std::move(linkedIdsString), hasPicture);
    nodesLayer->addChild(node, topZOrder - level);
    node->plotSerial = ++plotSerial_;
    allNodes.push_back(node);
    canvasNodeChanged(node.get(), false);                        // placement files it itself, below
    if (!placementBoxesStale_) placementBoxes_.add(node.get());  // the next child's search sees it
    nodeById_.try_emplace(nodeId, node.get());

    if (isRoot) {
        rootNode = node.get();
        node->assignParentNode(node.get());
    } else {
        node->assignParentNode(parent);
        ++parent->childCount;
        ++parent->childSerial;
        if (app->session.plotTarget == kPlotTargetEditor && isNew && !imported) {
            MapRecord record;
            record.id = nodeId;
            record.title = title;
            record.note = note;
            record.link = link;
            record.color = colorId;
            record.icon = iconId;
            record.x = x;
            record.y = y;
            performEdit(std::make_unique<AddNodeCommand>("add node", parent->nodeId, std::move(record)));
        }
    }
    setNodePos_RespToRoot(node.get(), true);
    drawLineForNode(node.get());
    if (nodeId >= nextNodeId) nextNodeId = nodeId < INT_MAX ? nodeId + 1 : INT_MAX;
    node->assignHierarchy();
    if (imported) {
        increaseImportedNodeCnt();
    } else if (isNew && !isRoot) {
        increaseMapNodeCnt();
    }
    if (isNew) chkIfNodeInside(node.get());
}

void HelloWorld::mapPlottingComplete(float) {
    unschedule(&HelloWorld::mapPlottingComplete);
    drawLines();
}

void HelloWorld::setLastlyOpenRootID(int mapId) {
    AppManager::sharedAppManager()->session.currentMapId = mapId;
    settings()->setIntegerForKey(keys::kLastOpenedMap, mapId);
    settings()->flush();
    DatabaseManager::sharedDatabaseManager()->updateMapDate(mapId);
}

// --- positions and lookup ---

eng::Vec2 HelloWorld::plotShift() const {
    if (!rootNode) return eng::Vec2();
    return eng::Vec2(rootNode->getPositionX() - rootNode->storedX,
                     rootNode->getPositionY() - rootNode->storedY);
}

void HelloWorld::setNodePos_RespToRoot(SprtNode* node, bool animate) {
    eng::Vec2 target = node->getPosition();
    if (!node->isRoot && rootNode) {
        target = eng::Vec2(node->storedX + rootNode->getPositionX() - rootNode->storedX,
                           node->storedY + rootNode->getPositionY() - rootNode->storedY);
    }
    if (animate) {
        assignGenerationAnimationToNode(node, target);
    } else {
        node->setPosition(target);
    }
}

void HelloWorld::updateNodePos() {
    storeNodePositions(collectedNodes, collectedNodes.size() > 1 ? "move subtree" : "move node");
}

void HelloWorld::chkIfNodeInside(SprtNode* node) {
    if (!node->isAlive || !node->isShown || node->isCollapsed) return;
    const eng::Rect w = visibleCanvasRect();
    const eng::Vec2 p = node->getPosition();
    const float halfH = node->getContentSize().height / 2;
    auto inside = [&](float halfW) {
        return p.x + halfW >= w.getMinX() && p.x - halfW <= w.getMaxX() && p.y >= w.getMinY() - halfH &&
               p.y <= w.getMaxY() + halfH;
    };
    // A node whose look is not built yet is measured only when it may be inside.
    if (!node->hasVisuals() && !inside(node->widthBound() / 2)) {
        node->setVisible(false);
        return;
    }
    node->ensureVisuals();
    applyTitleVisibility(node);
    const bool shown = inside(node->nodeWidth / 2);
    if (!shown && generationTimerRunning && !node->isAnimating && node->getNumberOfRunningActions() > 0) {
        // Culled while it grows: its appearance animation starts over towards its final place,
        // and ends at once when the node is not drawn there either.
        node->stopAllActions();
        setNodePos_RespToRoot(node, true);
        return;
    }
    node->setVisible(shown);
}

SprtNode* HelloWorld::getNodeWithID(int id) {
    // The index names the first node plotted with each id; a hit that has since been deleted or
    // renumbered falls back to the walk, which refreshes the entry.
    if (auto it = nodeById_.find(id); it != nodeById_.end()) {
        if (it->second->isAlive && it->second->nodeId == id) return it->second;
        nodeById_.erase(it);
    }
    for (const auto& n : allNodes) {
        if (n->nodeId == id) {
            nodeById_.emplace(id, n.get());
            return n.get();
        }
    }
    return allNodes.empty() ? nullptr : allNodes.back().get();
}

SprtNode* HelloWorld::getNodeWithHierarchyID(const std::string& id) {
    for (const auto& n : allNodes) {
        if (n->hierarchyId() == id) return n.get();
    }
    return allNodes.empty() ? nullptr : allNodes.back().get();
}

SprtNode* HelloWorld::getNodeWithTitle(const std::string& title) {
    for (const auto& n : allNodes) {
        if (n->title == title) return n.get();
    }
    return allNodes.empty() ? nullptr : allNodes.back().get();
}
