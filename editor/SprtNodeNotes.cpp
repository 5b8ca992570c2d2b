/*
 * Builds a node's note panel and shows, hides, edits and clears it. The label, background, delete
 * button and marker are created at the first showing and afterwards only shown or hidden;
 * noteViewBuilt tells whether they exist, noteOpen whether they are on view. Panel and picture
 * take turns: showing the one hides the other. Button callbacks lead back into the same few
 * methods, and a cleared note goes on to the database.
 */
#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "editor/SprtNodeMetrics.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"

namespace {
using namespace sprt_node_metrics;
}  // namespace

void SprtNode::openNote(eng::Ref*) {
    // The check runs before nodeSelected, while selectedNode is still the previous node.
    if (editor_ && editor_->selectedNode != this) {
        editor_->checkForSelecetedOpenNode();
        editor_->nodeSelected(this);
    }
    showAssets_Notes();
    track("Open Note");
}

void SprtNode::editNote(eng::Ref*) {
    if (editor_) {
        editor_->open_keyboard_for_id(isRoot ? HelloWorld::kEditRootNote : HelloWorld::kEditNote);
        // This is a toggle on the selected node, which need not be this one: a panel that is open
        // closes here.
        if (editor_->selectedNode) editor_->selectedNode->showAssets_Notes();
    }
    track("Add Note");
}

void SprtNode::deleteNote(eng::Ref*) {
    hideAssets_Notes();
    note.clear();
    if (noteLabel) noteLabel->setString("");
    setVisibilityOfAttributes();
    track("Add Note");
    // The note is already empty here, so the empty text is what gets stored. On a refusal the node
    // no longer matches the database, and the editor goes back to the stored map.
    if (!DatabaseManager::sharedDatabaseManager()->updateText(
            nodeId, AppManager::sharedAppManager()->session.currentMapId, title, note, link, isRoot) &&
        editor_) {
        editor_->showStoredMapAfterRefusal();
    }
}

void SprtNode::plotDetailtextView() {
    if (noteViewBuilt || !isAlive) return;
    AppManager* app = AppManager::sharedAppManager();
    const std::string bgFile = getImg("notes_bg");
    const std::string delFile = getImg("delete_note_btn");
    auto del = eng::MenuItemImage::create(delFile, delFile, [this](eng::Ref* s) { deleteNote(s); });
    auto bg = eng::MenuItemImage::create(bgFile, bgFile, [this](eng::Ref* s) { editNote(s); });
    noteDeleteButton = del.get();
    noteBackground = bg.get();

    const float w = widthOf(this), h = heightOf(this);
    const float bgW = widthOf(noteBackground), bgH = heightOf(noteBackground);
    // The panel's centre is over the node's right edge. With h 40 and bgH 100 it lies at 52 + 50 =
    // 102, which puts the panel's bottom edge at 52.
    noteBackground->setPosition(w, h * kNotePanelRaise + bgH / 2);
    noteDeleteButton->setPosition(noteBackground->getPositionX() + bgW / 2,
                                  noteBackground->getPositionY() + bgH / 2);
    auto bgMenu = eng::Menu::create({noteBackground});
    // With the menu at the node's origin, item positions count in the node's own coordinates, like
    // those of the label and marker.
    bgMenu->setPosition(0, 0);
    addChild(bgMenu, kButtonsZ);
    auto delMenu = eng::Menu::create({noteDeleteButton});
    delMenu->setPosition(0, 0);
    addChild(delMenu, kButtonsZ);

    eng::Texture2D* markerTexture = app->textures.noteOpenTexture ? app->textures.noteOpenTexture.get()
                                                                  : textureFromCache("btn_node_note_open");
    noteMarker = addChild(eng::Sprite::createWithTexture(markerTexture));
    if (noteButton) noteMarker->setPosition(noteButton->getPosition());

    noteLabel =
        addChild(eng::Label::createWithSystemFont(note, app->textures.primaryFont, fontScale * kNoteSize,
                                                  eng::Size(bgW / kNoteBoxWidthDiv, bgH / kNoteBoxHeightDiv),
                                                  eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER),
                 kButtonsZ);
    // Anchored at its top left corner, so the position below is the panel's upper left corner plus
    // the inset.
    noteLabel->setAnchorPoint(eng::Vec2(0, 1));
    noteLabel->setPosition(noteBackground->getPositionX() - bgW / 2 + kNoteInset * scaleX,
                           noteBackground->getPositionY() + bgH / 2);
    noteLabel->setColor(kNoteColor);

    // Set before the call below, which leaves the panel's parts alone until this flag is true.
    noteViewBuilt = true;
    hideAssets_Notes();
}

void SprtNode::showAssets_Notes() {
    if (!noteViewBuilt) plotDetailtextView();
    // A panel built just now was left closed by plotDetailtextView, so a first call passes this
    // test and opens it.
    if (noteOpen) {
        hideAssets_Notes();
        return;
    }
    if (!noteBackground) return;  // removed node
    for (eng::Node* n : {static_cast<eng::Node*>(noteLabel), static_cast<eng::Node*>(noteBackground),
                         static_cast<eng::Node*>(noteDeleteButton), static_cast<eng::Node*>(noteMarker)}) {
        setShown(n, true);
    }
    noteOpen = true;
    const float bgW = widthOf(noteBackground);
    // The parts are siblings, not children of the background, so the button and label have to be
    // moved after it by hand.
    if (noteButton) noteBackground->setPositionX(noteButton->getPositionX());
    if (noteDeleteButton) noteDeleteButton->setPositionX(noteBackground->getPositionX() + bgW / 2);
    if (noteLabel) noteLabel->setPositionX(noteBackground->getPositionX() - bgW / 2 + kNoteInset * scaleX);
    // An empty note has nothing to delete. This must follow the loop above, which shows the
    // button.
    if (note.empty()) setShown(noteDeleteButton, false);
    setShown(picture, false);
    setShown(pictureHolder, false);
}

void SprtNode::hideAssets_Notes() {
    if (hasImage) {
        setShown(picture, true);
        setShown(pictureHolder, true);
    }
    if (noteViewBuilt) {
        for (eng::Node* n :
             {static_cast<eng::Node*>(noteLabel), static_cast<eng::Node*>(noteBackground),
              static_cast<eng::Node*>(noteDeleteButton), static_cast<eng::Node*>(noteMarker)}) {
            setShown(n, false);
        }
        noteOpen = false;
    }
}
