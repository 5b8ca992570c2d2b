/*
 * Runs the one text box through which map titles, node titles, notes, links and the search text
 * are typed, and shows a picture at full size. editId says what the typed text is for and
 * editTarget holds the node it belongs to; both must be set before the box opens, because the
 * box's callbacks read them. While typing, textBoxChanged updates the target; on return,
 * close_keyboard writes the final text, makes the new map or child, and stores edits to existing
 * nodes. deActivateApp is called when the box or the picture opens and activateApp when it closes,
 * so the two calls have to stay paired.
 */
#include <algorithm>

#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "editor/SprtNodeMetrics.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Scale9Sprite.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/TextBox.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "store/DatabaseManager.h"
#include "ui/HUD.h"

namespace {
namespace keys = settings_keys;

constexpr const char* kTextBoxBackground = "Icon.png";
constexpr const char* kBigPictureBackdrop = "blackPatch.png";
constexpr const char* kBigPictureClose = "btn_node_link_delete";

bool editsTitle(int id) {
    return id == HelloWorld::kEditNodeTitle || id == HelloWorld::kEditRootTitle;
}
bool editsNote(int id) {
    return id == HelloWorld::kEditNote || id == HelloWorld::kEditRootNote;
}
bool editsLink(int id) {
    return id == HelloWorld::kEditNodeLink || id == HelloWorld::kEditRootLink;
}
// Ids whose text belongs to a node that already exists.
bool editsExistingNode(int id) {
    return editsTitle(id) || editsNote(id) || editsLink(id);
}
// Ids that act on a node: an existing one, or the parent of a new child.
bool needsNode(int id) {
    return id == HelloWorld::kEditNewChildTitle || editsExistingNode(id);
}
}  // namespace

// --- editing ---

void HelloWorld::plotEditboxLabel() {
    AppManager* app = AppManager::sharedAppManager();
    const float height = (app->metrics.isPhone ? kTextBoxHeightPhone : kTextBoxHeight) * scaleY;
    auto background = eng::Scale9Sprite::create(kTextBoxBackground);
    // Opacity 0 keeps the background sprite out of sight, though the box is still created with it.
    if (background) background->setOpacity(0);
    textBox = eng::TextBox::create(eng::Size(static_cast<float>(screenWidth), height), background);
    textBox->setPosition(screenWidth / 2.0f, screenHeight + kTextBoxParkRaise * scaleY);
    textBox->setFontColor(eng::Color3B::black());
    textBox->setPlaceholderFontColor(eng::Color3B::black());
    textBox->setReturnType(eng::TextBox::ReturnType::DONE);
    textBox->setInputFlag(eng::TextBox::InputFlag::INITIAL_CAPS_SENTENCE);
    textBox->setInputMode(eng::TextBox::InputMode::SINGLE_LINE);
    // From here on the box reports to editBoxEditingDidBegin, editBoxTextChanged and editBoxReturn
    // below.
    textBox->setDelegate(this);
    addChild(textBox, kHudZOrder);
}

// The purpose is kept both here and in AppManager's keyboard state. Changing editId alone would
// leave the two disagreeing.
void HelloWorld::setEditId(int id) {
    editId = id;
    AppManager::sharedAppManager()->keyboard.keyboardPurpose = id;
}

// Also false before plotEditboxLabel has made the box.
bool HelloWorld::isTextBoxOpen() const {
    return textBox && textBox->isEditing();
}

void HelloWorld::open_keyboard_for_id(int id) {
    // The ids form one range; an id outside it leaves the current edit untouched.
    if (id < kEditNewMapTitle || id > kEditSearchText) return;
    // The box writes to the node selected now, whatever is selected when it closes.
    if (needsNode(id) && (!selectedNode || !selectedNode->isAlive)) {
        eng::Log::info("editor: text box %d not opened, no node is selected", id);
        return;
    }
    setEditId(id);
    // The reference keeps the node object valid while the box is open, even if the node is deleted
    // meanwhile; isAlive tells that case apart. For a new map or a search the target is cleared,
    // so that no earlier node receives the text.
    editTarget = needsNode(id) ? eng::RefPtr<SprtNode>(selectedNode) : eng::RefPtr<SprtNode>();
    if (id == kEditNewMapTitle || id == kEditNewChildTitle) {
        open_keyboard("");
    } else if (editsTitle(id)) {
        open_keyboard(selectedNode->title);
        drawLines();
    } else if (editsNote(id)) {
        open_keyboard(selectedNode->note);
    } else if (editsLink(id)) {
        open_keyboard(selectedNode->link);
    } else if (id == kEditSearchText) {
        // The menu bar's search starts here; matching follows the typed text.
        if (hud) {
            hud->startSearch();
            hud->setSearchStr("");
        }
        open_keyboard(hud ? hud->searchStr : std::string());
        checkForSelecetedOpenNode();
        // Set after the keyboard's deactivation, whose menu check would take it at once: the
        // next check keeps the search going.
        AppManager::sharedAppManager()->session.keepSearch = true;
    }
}

// An open box is restarted instead of opened again, so one purpose can follow another without the
// keyboard closing through close_keyboard.
void HelloWorld::open_keyboard(const std::string& text) {
    if (!textBox) return;
    AppManager::sharedAppManager()->openKeyboard(text);
    if (isTextBoxOpen()) {
        restartTextBox(text);
    } else {
        textBox->setText(text);
        textBox->openKeyboard();
    }
    deActivateApp();
}

void HelloWorld::restartTextBox(const std::string& text) {
    if (!textBox) return;
    // pressReturn leads to editBoxReturn, which would commit the old text under the id and target
    // already set for the next edit. The flag makes it return at once, and is lowered before the
    // box opens again.
    quietReturn = true;
    textBox->pressReturn();
    quietReturn = false;
    textBox->setText(text);
    textBox->openKeyboard();
}

// The buttons come back in editBoxReturn, except after a search or a cancelled new map.
void HelloWorld::editBoxEditingDidBegin(eng::TextBox*) {
    if (selectedNode) selectedNode->setButtonVisibility(false);
}

void HelloWorld::editBoxTextChanged(eng::TextBox*, const std::string& text) {
    if (editId == kEditNewMapTitle) {
        newMapTitleChanged = true;
        newMapTitleChangeFrame = eng::Director::getInstance()->getTotalFrames();
    }
    textBoxChanged(text);
}

void HelloWorld::textBoxChanged(const std::string& text) {
    if (editId == kEditSearchText) {
        searchTextChanged(text);
        return;
    }
    // The titles of a new map or a new child match none of the branches below: there is nothing to
    // update until close_keyboard makes it. For a new child the target is the parent, which must
    // not take the child's title.
    SprtNode* node = editTarget.get();
    if (!node || !node->isAlive) return;
    if (editsTitle(editId)) {
        node->updateTitle(text);
    } else if (editsNote(editId)) {
        node->updateNote(text);
    } else if (editsLink(editId)) {
        node->updateLink(text);
    }
}

// Finishes the edit named by editId. The box's own return passes true for resetPosition; the
// keyboard's add buttons pass false, as they open the box again straight away.
void HelloWorld::close_keyboard(const std::string& text, bool resetPosition) {
    AppManager* app = AppManager::sharedAppManager();
    // After a search the editor becomes active only when the delay has run out; after every other
    // edit it does so at once.
    if (editId == kEditSearchText) {
        schedule(&HelloWorld::close_keyboard_afterDelay, kCloseKeyboardDelay);
    } else {
        activateApp();
    }
    if (resetPosition) setPosition(0, 0);

    // A target deleted while the box was open counts as none, so its text is dropped.
    SprtNode* node = editTarget && editTarget->isAlive ? editTarget.get() : nullptr;
    if (editId == kEditNewMapTitle) {
        addNewMap(nextMapId, text.empty() ? std::string(kUntitledTitle) : text, app->session.homeMapName);
        // A missing setting reads as true, so the help tip is scheduled until the setting is
        // stored as false.
        if (eng::SettingsStore::getInstance()->getBoolForKey(keys::kFirstTimeOpened, true)) {
            schedule(&HelloWorld::checkToShowHelpTip, kHelpTipDelay);
        }
    } else if (editId == kEditNewChildTitle) {
        // The growth of allNodes shows whether a child was made. With 5 nodes before and 6 after,
        // the last one is the new child, provided its parent is the target; an empty title leaves
        // 5 and selects nothing.
        const size_t before = allNodes.size();
        if (node && !text.empty()) addNewNode(node, text);
        // Made after Tab or Return: the new node is selected, so that the next key acts on it.
        if (selectNodeWhenMade && allNodes.size() > before && allNodes.back()->parent == node) {
            SprtNode* made = allNodes.back().get();
            checkForSelecetedOpenNode();
            setNodeOnTop(made);
            made->setButtonVisibility(true);
            highlightNode(made);
        }
        // Cleared even when no child was made, or a later child would be selected without being
        // asked for.
        selectNodeWhenMade = false;
    } else if (node && editsTitle(editId)) {
        // A root without a title is named as a new map without one.
        node->updateTitle(node->isRoot && text.empty() ? std::string(kUntitledTitle) : text);
        drawLines();
    } else if (node && editsNote(editId)) {
        node->hideAssets_Notes();
        node->updateNote(text);
    } else if (node && editsLink(editId)) {
        node->updateLink(text);
    }
    // A new child's target is its parent, whose own text has not changed, so only the ids of
    // existing nodes are stored here.
    if (node && editsExistingNode(editId)) storeNodeText(node);
    if (editId == kEditSearchText) searchTextCommitted(text);
    if (textBox) textBox->setText("");
}

void HelloWorld::close_keyboard_afterDelay(float) {
    // Unscheduled first, so that it runs once for each closing.
    unschedule(&HelloWorld::close_keyboard_afterDelay);
    activateApp();
}

void HelloWorld::editBoxReturn(eng::TextBox* box) {
    if (quietReturn) return;
    // A copy, since close_keyboard empties the box.
    const std::string text = box->getText();
    box->setPositionY(static_cast<float>(screenHeight) + kTextBoxParkRaise);
    if (editId == kEditNewMapTitle && isNewMapTitleCancelled(text)) {
        newMapTitleChanged = false;
        cancelNewMap();
        return;
    }
    close_keyboard(text, true);
    // Read after close_keyboard, which may have selected a newly made child in the meantime.
    if (editId != kEditSearchText && selectedNode) selectedNode->setButtonVisibility(true);
    if (tappedNode && tappedNode->isAlive) showHideTappedOptions(true, tappedNode);
    // Released last: close_keyboard needs the target to know where the text goes.
    editTarget.reset();
}

bool HelloWorld::canPlotKeyboardColorBtns() const {
    return editId == kEditNewChildTitle || editId == kEditNodeTitle;
}

void HelloWorld::keyboardCustomButtonsClicked(int button, const std::string& text) {
    // The buttons act on the node the box was opened for; without one they do nothing.
    SprtNode* node = editTarget && editTarget->isAlive ? editTarget.get() : nullptr;
    if (!isTextBoxOpen() || !node) return;
    if (button != kBarAddChild && button != kBarAddSibling) return;
    if (button == kBarAddSibling && node->isRoot) return;  // the root has no siblings
    SprtNode* parent = node->parent;                       // read before the selection closes
    // The text is committed under the old id. Setting the new one first would turn the text of an
    // edited title into a new child.
    close_keyboard(text, false);
    setEditId(kEditNewChildTitle);
    if (button == kBarAddSibling) {
        checkForSelecetedOpenNode();
        nodeSelected(parent);
        // open_keyboard is called directly here, so the target has to be set by hand. For a node C
        // under B, adding a sibling to C makes B the target, and the next title typed becomes a
        // child of B. Adding a child keeps C as the target.
        editTarget = parent;
    }
    open_keyboard("");
}

void HelloWorld::keyboard_colorBtn_clicked(int colorId) {
    if (colorId < AppManager::kNodeColorMin || colorId > AppManager::kNodeColorMax) return;
    SprtNode* node = editTarget && editTarget->isAlive ? editTarget.get() : nullptr;
    if (!isTextBoxOpen() || !node) return;
    AppManager* app = AppManager::sharedAppManager();
    // While a new child is being named the target is its parent, which must keep its colour; the
    // choice then goes only to AppManager. The root is not recoloured either.
    const bool existing = editId == kEditNodeTitle || editId == kEditNote || editId == kEditNodeLink;
    if (existing && !node->isRoot) {
        node->changeNodeColor(colorId);
        storeNodeColor(node);
        drawLines();
    }
    app->nodeColorSelected(colorId);
    app->track_GA_eventWithCategory("Keyboard", "Color Selected", "");
}

// --- pictures ---

void HelloWorld::openImageSelectionAlert() {
    AppManager::sharedAppManager()->track_GA_eventWithCategory("Node", "Add Image", "");
    // Without a target the gateway is told that there is no picture yet.
    Gateway().selectImageFromPhotoroll(pictureTargetNode && pictureTargetNode->hasImage);
}

void HelloWorld::addImage() {
    if (pictureTargetNode && pictureTargetNode->isAlive) pictureTargetNode->addImage();
}

void HelloWorld::removeImage() {
    if (pictureTargetNode && pictureTargetNode->isAlive) pictureTargetNode->removeImage();
}

void HelloWorld::showBigImage() {
    const std::string path =
        eng::FileUtils::getInstance()->getWritablePath() + sprt_node_metrics::kGalleryFile;
    eng::RefPtr<eng::Texture2D> texture = eng::Texture2D::createWithFile(path);
    if (!texture) return;  // the bridge supplied no picture
    // An earlier picture goes first: removeBigImage calls activateApp, which must not come after
    // the deActivateApp below.
    if (bigPictureShown) removeBigImage(nullptr);
    const eng::Vec2 centre(screenWidth / 2.0f, screenHeight / 2.0f);

    bigPictureBackdrop = eng::Sprite::create(kBigPictureBackdrop);
    bigPictureBackdrop->setPosition(centre);
    const float backdropWidth = bigPictureBackdrop->getContentSize().width;
    if (backdropWidth > 0) bigPictureBackdrop->setScale(screenWidth / backdropWidth);
    bigPictureBackdrop->setOpacity(kBigPictureBackdropOpacity);
    addChild(bigPictureBackdrop, kHudZOrder + 1);

    bigPicture = eng::Sprite::createWithTexture(texture.get());
    bigPicture->setPosition(centre);
    // A large picture is shown whole.
    const eng::Size pictureSize = bigPicture->getContentSize();
    if (pictureSize.width > 0 && pictureSize.height > 0) {
        // The smaller ratio wins, and 1 is the ceiling, so small pictures are not enlarged. With a
        // share of 0.5 in a 1000x800 window, a 2000x800 picture gives 500/2000 = 0.25 and 400/800
        // = 0.5, so it is scaled by 0.25.
        bigPicture->setScale(std::min(1.0f, std::min(screenWidth * kBigPictureShare / pictureSize.width,
                                                     screenHeight * kBigPictureShare / pictureSize.height)));
    }
    const std::string closeFile = getImg(kBigPictureClose);
    auto close = eng::MenuItemImage::create(closeFile, closeFile, [this](eng::Ref* s) { removeBigImage(s); });
    // The button sits on the picture's corner in the picture's own unscaled coordinates; as its
    // child it shrinks and moves with it.
    close->setPosition(bigPicture->getContentSize().width, bigPicture->getContentSize().height);
    auto menu = eng::Menu::create({close.get()});
    menu->setPosition(0, 0);
    bigPicture->addChild(menu);
    addChild(bigPicture, kHudZOrder + 1);

    deActivateApp();
    bigPictureShown = true;
}

void HelloWorld::removeBigImage(eng::Ref*) {
    // Both checks let this run when no picture is up.
    if (bigPicture) bigPicture->removeFromParentAndCleanup(true);
    if (bigPictureBackdrop) bigPictureBackdrop->removeFromParentAndCleanup(true);
    // The close button's menu is inside the picture: let it go once the button's call returns.
    bigPictureBackdrop.reset();
    bigPicture.reset();
    bigPictureShown = false;
    activateApp();
}
