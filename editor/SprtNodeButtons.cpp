/*
 * Builds a node's collapse, expand, note and link buttons when first needed, decides which of them
 * show, and handles presses on all but the note button. setButtonVisibility is the centre: it
 * builds through ensureButtons, applies the general state, then lets setVisibilityOfAttributes
 * settle the note and link buttons by their texts. Collapse and expand presses set isCollapsed
 * first, then pass the branch to the editor.
 */
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "editor/SprtNodeMetrics.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"

namespace {
using namespace sprt_node_metrics;
}  // namespace

void SprtNode::plotButtons() {
    auto makeButton = [this](const char* image, void (SprtNode::*handler)(eng::Ref*)) {
        return eng::MenuItemImage::create(getImg(image), this, handler);
    };
    // The locals keep the buttons alive until the menu takes them; the members are plain pointers
    // that do not own.
    auto collapse = makeButton("btn_node_collapse", &SprtNode::collapseNodes);
    auto expand = makeButton("btn_node_expand", &SprtNode::expandNodes);
    auto noteBtn = makeButton("btn_node_note_open", &SprtNode::openNote);
    auto linkBtn = makeButton("btn_node_link_open", &SprtNode::openLink);
    collapseButton = collapse.get();
    expandButton = expand.get();
    noteButton = noteBtn.get();
    linkButton = linkBtn.get();

    const float w = widthOf(this), h = heightOf(this);
    noteButton->setPosition(w, h);
    linkButton->setPosition(noteButton->getPositionX(), 0);
    collapseButton->setPosition(w / 2, h + heightOf(collapseButton) / 4);
    // Both buttons share one place, so a press on one makes the other appear under the finger.
    expandButton->setPosition(collapseButton->getPosition());

    auto menu = eng::Menu::create({collapseButton, expandButton, noteButton, linkButton});
    menu->setPosition(0, 0);
    // buttonsMenu must be set before setButtonVisibility runs below: that may call ensureButtons
    // again, which would otherwise plot a second set.
    buttonsMenu = addChild(menu, kButtonsZ);

    // The note panel is built when it is first opened (showAssets_Notes).
    setButtonVisibility(false);
}

bool SprtNode::ensureButtons() {
    if (buttonsMenu) return true;
    buildVisuals();
    // Asked again because building the look may already have plotted the buttons.
    if (buttonsMenu) return true;
    if (!body || !isAlive || treeShown()) return false;
    plotButtons();
    updateTitle(title);  // places the note and link buttons beside the pill
    return true;
}

void SprtNode::setButtonVisibility(bool shown) {
    // Building comes before buttonsShown is set, because plotButtons ends with
    // setButtonVisibility(false) and would overwrite the new value.
    if (shown || isCollapsed || !note.empty() || !link.empty()) ensureButtons();
    buttonsShown = shown;
    for (eng::Node* b : {static_cast<eng::Node*>(collapseButton), static_cast<eng::Node*>(expandButton),
                         static_cast<eng::Node*>(noteButton), static_cast<eng::Node*>(linkButton)}) {
        setShown(b, shown);
    }
    setVisibilityOfRemoveBtns(shown);
    if (shown) {
        if (!isCollapsed) {
            setShown(collapseButton, true);
            setShown(expandButton, false);
        }
    } else {
        hideAssets_Notes();
        if (editor_) {
            editor_->showHideLogPressOptions(false, this);
            editor_->showHideTappedOptions(false, this);
        }
        // A collapsed node keeps its expand button even when the others are hidden, or its branch
        // could not be reopened from the canvas.
        if (isCollapsed) setShown(expandButton, true);
    }
    // Runs last so that it overrules the choices above: without children there is nothing to fold.
    if (childCount == 0) {
        setShown(collapseButton, false);
        setShown(expandButton, false);
    }
    setVisibilityOfAttributes();
}

// Note and link buttons follow the texts, not the selection. A lone line break is erased from the
// record; a single space stays there but counts as empty.
void SprtNode::setVisibilityOfAttributes() {
    if (!note.empty() || !link.empty()) ensureButtons();
    setShown(noteButton, false);
    setShown(linkButton, false);
    if (note == "\r" || note == "\n") note.clear();
    if (link == "\r" || link == "\n") link.clear();
    if (editor_ && !treeShown()) {
        if (!note.empty() && note != " ") setShown(noteButton, true);
        if (!link.empty() && link != " ") setShown(linkButton, true);
    }
}

void SprtNode::setVisibility(bool shown) {
    isShown = shown;
    setVisible(shown);
}

void SprtNode::setEnability(bool enabled) {
    for (eng::MenuItemImage* b : {collapseButton, expandButton, noteButton, linkButton}) {
        if (b) b->setEnabled(enabled);
    }
}

void SprtNode::showHideLogPressOptions(bool show) {
    if (editor_) editor_->showHideLogPressOptions(show, this);
}

void SprtNode::chkForOpenPopups() {
    if (noteViewBuilt && noteOpen) hideAssets_Notes();
}

// --- collapse, note, link, picture ---

void SprtNode::collapseNodes(eng::Ref*) {
    isCollapsed = true;
    if (editor_) editor_->collapse_expand_node(this, false);
    setShown(collapseButton, false);
    if (expandButton) {
        expandButton->setVisible(true);
        assignBtnVisibilityAni(expandButton);
    }
    chkForOpenPopups();
    track("Collapse");
}

void SprtNode::expandNodes(eng::Ref*) {
    isCollapsed = false;
    if (editor_) editor_->collapse_expand_node(this, true);
    setShown(expandButton, false);
    // The collapse button returns only if the node's buttons are showing at the moment.
    setShown(collapseButton, buttonsShown);
    if (collapseButton) assignBtnVisibilityAni(collapseButton);
    chkForOpenPopups();
    track("Expand");
}

void SprtNode::openLink(eng::Ref*) {
    // Without a network the press opens nothing, yet it is still tracked.
    if (Gateway().isNetworkAvailable()) AppManager::sharedAppManager()->openWebLink(link);
    track("Open Link");
}
