/*
 * Lists the importable map names as a column of buttons under the Help button and passes on the
 * one picked. AppManager holds the names; each button carries its index in that list as its tag,
 * and the index alone goes to Gateway, so the order must not change while the buttons are up. The
 * pointer to the menu doubles as the sign that a list is showing.
 */
#include <string>

#include "editor/HelloWorld.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MoveTo.h"
#include "engine/NodeSize.h"
#include "platform/Gateway.h"
#include "shell/AppManager.h"
#include "ui/HUD.h"

// --- maps offered by the cloud storage for import ---

void HUD::plotImportedMapNamesBtns() {
    AppManager* app = AppManager::sharedAppManager();
    checkForOpenMenus();
    removeImportedMapNamesBtn();
    if (!helpBtn || !helpBtn->getParent()) return;
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    importedNamesMenu = helpBtn->getParent()->addChild(menu, kMenuZOrder);
    const eng::Vec2 help = helpBtn->getPosition();
    for (size_t i = 0; i < app->imports.importedMapNames.size(); ++i) {
        const std::string file = getImg("btns_node_BG");
        auto item = eng::MenuItemImage::create(file, this, &HUD::importSelectedMapFromDropBox);
        item->setTag(static_cast<int>(i));
        item->setPosition(help);
        auto label =
            eng::Label::createWithSystemFont(app->imports.importedMapNames[i], app->textures.primaryFont,
                                             kImportNameSize * app->metrics.layoutScaleY);
        label->setPosition(widthOf(item.get()) / 2, heightOf(item.get()) / 2);
        item->addChild(label);
        // Row i ends i + 1 button heights plus the gap below Help. With Help at y 700, buttons 40
        // high and a layout scale of 1, the rows end at 640, 600 and 560.
        const float y = help.y - (i + 1) * heightOf(item.get()) - kImportListGap * app->metrics.layoutScaleY;
        item->runAction(eng::MoveTo::create(kImportListSlideStep * i, eng::Vec2(help.x, y)));
        importedNamesMenu->addChild(item);
    }
}

void HUD::removeImportedMapNamesBtn() {
    if (!importedNamesMenu) return;
    importedNamesMenu->removeFromParentAndCleanup(true);
    importedNamesMenu = nullptr;
}

void HUD::importSelectedMapFromDropBox(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    // The tag is read before the list is removed, because the removal takes away the menu that
    // holds this button.
    const int index = item ? item->getTag() : -1;
    removeImportedMapNamesBtn();
    AppManager* app = AppManager::sharedAppManager();
    // The names were for this pick; a new listing brings its own.
    app->imports.importedMapNames.clear();
    if (editor_) editor_->showWaitingPopup();
    if (index >= 0) Gateway().importSelectedMapFromDropBox(index);
}
