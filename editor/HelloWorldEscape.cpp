/*
 * Closes at most one open thing per call and returns whether it did, so repeated calls peel the
 * screen layer by layer. The order of the checks is the order of closing: alert, export popup, big
 * picture, node popup, long-press options, then the menu bar's panels and search rows.
 */
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "engine/MenuItemImage.h"
#include "shell/AppManager.h"
#include "startree/StarTree.h"
#include "ui/AlertPopup.h"
#include "ui/ExportPopup.h"
#include "ui/HUD.h"
#include "ui/Popup_Icon.h"
#include "ui/Popup_NodeTap.h"

// --- the desktop's Escape: the topmost open thing closes ---

bool HelloWorld::closeTopmost() {
    AppManager* app = AppManager::sharedAppManager();
    // While the tree view is up only its details can close; the editor's own popups are not tried.
    if (treeViewShown || app->session.treeShown) {
        StarTree* tree = app->screens.starTree;
        if (tree && tree->detailsOpen) {
            tree->hideNodeDetails();
            return true;
        }
        return false;
    }
    if (alertPopup) {
        // As its "no": nothing is deleted.
        hide_alert_popup();
        return true;
    }
    if (exportPopup) {
        exportPopup->closeMe(nullptr);
        return true;
    }
    if (bigPictureShown) {
        removeBigImage(nullptr);
        return true;
    }
    if (nodeTapPopup && nodeTapPopup->isVisible()) {
        // The icon popup goes before the node popup that holds it, so closing both takes two
        // calls.
        if (nodeTapPopup->iconPopup && nodeTapPopup->iconPopup->isVisible()) {
            nodeTapPopup->hideIconPopup();
        } else {
            showHideTappedOptions(false, nullptr);
        }
        return true;
    }
    if (longPressOptionsShown) {
        showHideLogPressOptions(false, nullptr);
        unLockNodes();
        return true;
    }
    if (hud) {
        // The phone's side panel hides the menu button while it is in.
        const bool sidePanel = hud->isPhone && hud->menuBtn && !hud->menuBtn->isVisible();
        if (sidePanel || hud->themePanelOpen || hud->linePanelOpen || hud->searchRowsShown) {
            // Cleared first, or the menu check would keep the search going.
            app->session.keepSearch = false;
            hud->checkForOpenMenus();
            return true;
        }
    }
    return false;
}
