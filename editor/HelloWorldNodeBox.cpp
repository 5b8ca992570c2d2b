#include "editor/HelloWorld.h"
#include "editor/SprtNode.h"
#include "editor/SprtNodeMetrics.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "shell/AppManager.h"

// --- the box a new node will take, for the free-spot search ---

eng::Size HelloWorld::newNodeSize(const std::string& title, int iconId) const {
    using namespace sprt_node_metrics;
    AppManager* app = AppManager::sharedAppManager();
    const bool phone = app->metrics.isPhone;
    // Measured as the node will measure its title (SprtNode::updateTitle).
    auto label = eng::Label::createWithSystemFont(
        title, app->textures.primaryFont, app->metrics.fontScaleY * (phone ? kTitleSizePhone : kTitleSize));
    const float margin =
        iconId < 1 ? kTitleMarginNoIcon : (phone ? kTitleMarginIconPhone : kTitleMarginIconTablet);
    // Caps and height as the map's other nodes have them (a child's, else the root's).
    const SprtNode* model = nullptr;
    for (const auto& n : allNodes) {
        if (!n->isAlive) continue;
        if (!model || (model->isRoot && !n->isRoot)) model = n.get();
        if (!model->isRoot) break;
    }
    const float cap = model ? model->capWidth() : 0;
    const float height = model ? model->getContentSize().height : heightOf(label.get());
    return eng::Size(widthOf(label.get()) + margin * app->metrics.layoutScaleX + 2 * cap, height);
}
