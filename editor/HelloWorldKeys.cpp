/*
 * Maps desktop key presses onto the editor's existing actions for clipboard, search, export,
 * selection, editing and panning. The result tells the caller whether the key was used. Ctrl
 * chords are settled first, then arrows for a selected node, then the plain keys. Actions that
 * open the title box also set selectNodeWhenMade, so it must follow the call that opens the box.
 */
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "shell/AppManager.h"
#include "ui/HUD.h"
#include "ui/Popup_NodeTap.h"

// --- the desktop's keys on the map ---

bool HelloWorld::handleShortcutKey(eng::KeyCode key, unsigned mods) {
    AppManager* app = AppManager::sharedAppManager();
    if (!appActive || importing || treeViewShown || app->session.treeShown || isTextBoxOpen() || !rootNode)
        return false;
    // A selected node that is no longer alive counts as no selection, so the arrows pan and Tab
    // starts from the root.
    SprtNode* selected = selectedNode && selectedNode->isAlive ? selectedNode : nullptr;
    const float step = kArrowPanStep * scaleX;
    // The match is exact: Ctrl+Shift+C does not enter here and is turned away by the mask test
    // below.
    if (mods == eng::keymod::CTRL) {
        switch (key) {
            case eng::KeyCode::X:
            case eng::KeyCode::C:
            case eng::KeyCode::V:
                // As the long-press popup's buttons, with their rules for the root and a cut.
                if (!selected) return false;
                longPressOptionClicked(key == eng::KeyCode::X   ? kClipboardCut
                                       : key == eng::KeyCode::C ? kClipboardCopy
                                                                : kClipboardPaste);
                return true;
            case eng::KeyCode::F:
                if (!hud) return false;
                checkForOpenMenus();
                hud->activateSearch(nullptr);
                return true;
            case eng::KeyCode::E:
                if (!hud) return false;
                hud->openExportOption(nullptr);
                return true;
            default:
                return false;
        }
    }
    // Shift is not in the mask, so Shift with an arrow acts like the arrow alone.
    if (mods & (eng::keymod::CTRL | eng::keymod::ALT)) return false;
    // With a node selected the arrows walk the map; with none they pan it.
    if (selected) {
        // The y axis points up here, so UP is (0, 1). Any other key leaves the zero vector and
        // falls through to the switch.
        const eng::Vec2 way = key == eng::KeyCode::LEFT    ? eng::Vec2(-1, 0)
                              : key == eng::KeyCode::RIGHT ? eng::Vec2(1, 0)
                              : key == eng::KeyCode::UP    ? eng::Vec2(0, 1)
                              : key == eng::KeyCode::DOWN  ? eng::Vec2(0, -1)
                                                           : eng::Vec2();
        if (way.x != 0 || way.y != 0) {
            if (SprtNode* next = nearestNodeToward(way)) selectAndCentre(next);
            // The arrow is used up even when no node lies that way, so the map never pans while a
            // node is selected.
            return true;
        }
    }
    switch (key) {
        case eng::KeyCode::SPACE:
            if (!selected) return false;
            selectAndCentre(selected);
            return true;
        case eng::KeyCode::TAB: {
            // A child of the selected node, or of the root when none is selected.
            SprtNode* parent = selected ? selected : rootNode;
            // The old selection is closed before the root is selected, the same order
            // generateChildForParent keeps.
            if (parent != selected) {
                checkForSelecetedOpenNode();
                selectedNode = parent;
                nodeSelected(parent);
            }
            generateChildForNode(parent);
            // Set only if the title box really opened; otherwise no node is on its way to be
            // selected.
            selectNodeWhenMade = isTextBoxOpen();
            return true;
        }
        case eng::KeyCode::ENTER:
            if (!selected) return false;
            // The root has no parent to hold a sibling, so Enter on it makes a child instead.
            if (selected->isRoot) {
                generateChildForNode(selected);
            } else {
                generateChildForParent(selected);
            }
            selectNodeWhenMade = isTextBoxOpen();
            return true;
        case eng::KeyCode::DELETE:
        case eng::KeyCode::BACKSPACE:
            // As the node popup's delete button: the root or a branch asks first.
            if (!selected || !nodeTapPopup) return false;
            // deleteNode is handed no node, so tappedNode has to be set before the call.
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
            // Offsets run against the arrow: LEFT passes +step in x and UP passes -step in y, so
            // the content slides away and the view moves the way the key points.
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
