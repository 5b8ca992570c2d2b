/*
 * Puts pictures from files onto nodes and brings stored ones back. givePictureFromFile loads the
 * file, stores both sizes through a PictureCommand so the change can be undone, and then shows the
 * node's size. Showing goes through one shared gallery file: the PNG is written there, and
 * addImage or showBigImage is called after it. pictureTargetNode names the node being served.
 * storedPictureWanted takes the same path with bytes read from the database.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "editor/SprtNodeMetrics.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "map/PictureCommand.h"
#include "platform/Gateway.h"
#include "platform/PictureFile.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"

// --- pictures from files ---

namespace {

constexpr const char* kNotStoredText = "The picture could not be stored; the node keeps what it had.";

void tell(const std::string& text) {
    Gateway gateway;
    eng::MessageBox::show(gateway.getLocalizedString(text), gateway.getAppName());
}

// Replaces the gallery file as a whole: written beside it, then renamed over it.
bool writeGalleryFile(const std::string& png) {
    const std::string path =
        eng::FileUtils::getInstance()->getWritablePath() + sprt_node_metrics::kGalleryFile;
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename, so the file is complete and no
        // longer held open when it takes the gallery file's name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // The flush pushes buffered bytes out here, so a write that fails late, as on a full disk,
        // is still noticed.
        if (!out.write(png.data(), static_cast<std::streamsize>(png.size())) || !out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

}  // namespace

bool HelloWorld::takesDroppedPictures() const {
    const AppManager* app = AppManager::sharedAppManager();
    // A drop is refused while the editor is busy, covered by another view or editing text.
    return isRunning() && rootNode && appActive && !importing && !busyShown && !treeViewShown &&
           !app->session.treeShown && !bigPictureShown && !captureRestorePending && !isTextBoxOpen();
}

SprtNode* HelloWorld::nodeAtWindowPoint(eng::Vec2 at) {
    const eng::Vec2 point = toCanvas(at);
    // The hit tests below can change pictureTouched, so its value is put back after the search.
    const bool touchedBefore = pictureTouched;
    SprtNode* found = nullptr;
    for (const auto& n : allNodes) {
        if (!n->isAlive || !n->isShown) continue;
        // A node is hit on its picture, if it has one, or on its pill. The first hit in allNodes
        // order wins.
        if ((n->hasImage && isTouchedOnImage(n.get(), point)) || pillContains(n.get(), point)) {
            found = n.get();
            break;
        }
    }
    pictureTouched = touchedBefore;  // a look, not a touch
    return found;
}

bool HelloWorld::givePictureFromFile(SprtNode* node, const std::string& path) {
    if (!node || !isLiveNode(node)) return false;
    PictureFile::Pictures pictures;
    const PictureFile::Result result = PictureFile::load(path, pictures);
    if (result != PictureFile::Result::OK) {
        eng::Log::info("picture: %s refused", path.c_str());
        tell(PictureFile::refusal(result));
        return false;
    }
    // One edit, undone as any other: the store's columns first, then the node shows it.
    const int nodeId = node->nodeId;
    if (!performEdit(std::make_unique<PictureCommand>(nodeId, StoredPicture{pictures.node, pictures.big}))) {
        tell(kNotStoredText);
        return false;
    }
    // The node is checked again after the edit, and its id compared with the one saved before it,
    // so the picture cannot land on a different node.
    if (isLiveNode(node) && node->nodeId == nodeId) setImageToSprite(node, pictures.node);
    AppManager::sharedAppManager()->track_GA_eventWithCategory("Node", "Add Image", "");
    return true;
}

void HelloWorld::pictureChosen(const std::string& path) {
    // The node was picked before the file was chosen; if it has left the map since, the choice is
    // dropped.
    if (pictureTargetNode && isLiveNode(pictureTargetNode)) givePictureFromFile(pictureTargetNode, path);
}

void HelloWorld::setImageToSprite(SprtNode* node, const std::string& png) {
    if (!node || !node->isAlive || png.empty()) return;  // a node being plotted is not listed yet
    if (!writeGalleryFile(png)) {
        eng::Log::info("picture: the gallery file could not be written");
        return;
    }
    // addImage takes no arguments, so the gallery file and pictureTargetNode must both be ready
    // before it is called.
    pictureTargetNode = node;
    addImage();
}

void HelloWorld::storedPictureWanted(int nodeId, bool big) {
    // The node that asked (while it is being plotted it is not listed yet), else the listed one.
    SprtNode* node = pictureTargetNode;
    // The id is compared as well, because pictureTargetNode may still point at a node served
    // earlier.
    if (!node || node->nodeId != nodeId || !node->isAlive) node = getNodeWithID(nodeId);
    if (!node || node->nodeId != nodeId || !node->isAlive) return;
    const int mapId = AppManager::sharedAppManager()->session.currentMapId;
    const std::string png =
        DatabaseManager::sharedDatabaseManager()->getNodeImage(nodeId, mapId, node->isRoot, big);
    // With no stored picture the gallery file and the node are left untouched.
    if (png.empty()) return;
    if (!big) {
        setImageToSprite(node, png);
        return;
    }
    // The big picture goes to its own view; the node's small picture and pictureTargetNode do not
    // change.
    if (writeGalleryFile(png)) showBigImage();
}
