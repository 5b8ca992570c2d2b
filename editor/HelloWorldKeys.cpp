#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "shell/AppManager.h"
#include "ui/Popup_NodeTap.h"

// --- the desktop's keys on the map ---

bool HelloWorld::handleShortcutKey(eng::KeyCode key) {
    AppManager* app = AppManager::sharedAppManager();
    if (!appActive || importing || treeViewShown || app->session.treeShown || isTextBoxOpen() || !rootNode)
        return false;
    SprtNode* selected = selectedNode && selectedNode->isAlive ? selectedNode : nullptr;
    const float step = kArrowPanStep * scaleX;
    switch (key) {
        case eng::KeyCode::TAB: {
            // A child of the selected node, or of the root when none is selected.
            SprtNode* parent = selected ? selected : rootNode;
            if (parent != selected) {
                checkForSelecetedOpenNode();
                selectedNode = parent;
                nodeSelected(parent);
            }
            generateChildForNode(parent);
            return true;
        }
        case eng::KeyCode::ENTER:
            if (!selected) return false;
            if (selected->isRoot) {
                generateChildForNode(selected);
            } else {
                generateChildForParent(selected);
            }
            return true;
        case eng::KeyCode::DELETE:
        case eng::KeyCode::BACKSPACE:
            // As the node popup's delete button: the root or a branch asks first.
            if (!selected || !nodeTapPopup) return false;
            tappedNode = selected;
            nodeTapPopup->deleteNode(nullptr);
            return true;
        case eng::KeyCode::F2:
            if (!selected) return false;
            open_keyboard_for_id(selected->isRoot ? kEditRootTitle : kEditNodeTitle);
            return true;
        case eng::KeyCode::HOME:
            reset(nullptr);
            return true;
        case eng::KeyCode::LEFT:
            scrollCanvas(eng::Vec2(step, 0));
            return true;
        case eng::KeyCode::RIGHT:
            scrollCanvas(eng::Vec2(-step, 0));
            return true;
        case eng::KeyCode::UP:
            scrollCanvas(eng::Vec2(0, -step));
            return true;
        case eng::KeyCode::DOWN:
            scrollCanvas(eng::Vec2(0, step));
            return true;
        default:
            return false;
    }
}
