/*
 * Serves a host that draws its own keyboard bar: the getters tell it when and what to draw, and
 * the two press methods hand its input to the editor's own handlers.
 */
#include "editor/HelloWorld.h"
#include "engine/Texture2D.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"

// --- the keyboard bar a host draws ---

bool HelloWorld::keyboardBarShown() const {
    return canPlotKeyboardColorBtns();
}

eng::Texture2D* HelloWorld::keyboardBarSwatch(int colourId) const {
    // The filled end cap of a node of this colour.
    const auto& caps = AppManager::sharedAppManager()->textures.halfCircleFillTextures;
    // An id equal to kNodeColorMin gives index 0. A lower id wraps to a huge index, and ids
    // outside the list give nullptr.
    const size_t index = static_cast<size_t>(colourId - AppManager::kNodeColorMin);
    return colourId >= AppManager::kNodeColorMin && index < caps.size() ? caps[index].get() : nullptr;
}

int HelloWorld::keyboardBarSelectedColour() const {
    return AppManager::sharedAppManager()->selectedColor;
}

std::string HelloWorld::keyboardBarButtonText(int button) const {
    return Gateway().getLocalizedString(button == kBarAddSibling ? kBarAddSiblingText : kBarAddChildText);
}

void HelloWorld::keyboardBarColourPressed(int colourId) {
    keyboard_colorBtn_clicked(colourId);
}

void HelloWorld::keyboardBarButtonPressed(int button, const std::string& text) {
    keyboardCustomButtonsClicked(button, text);
}
