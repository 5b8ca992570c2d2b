#include "startree/StarTreeCanvas.h"

#include "engine/Renderer.h"
#include "startree/StarTreeNode.h"

eng::RefPtr<StarTreeCanvas> StarTreeCanvas::create() {
    return eng::makeRef<StarTreeCanvas>();
}

void StarTreeCanvas::visit(eng::Renderer& renderer, const eng::Affine& parentToWorld) {
    if (!isVisible()) return;
    const eng::Affine m = parentToWorld * getNodeToParentTransform();
    const std::vector<eng::Node*>* list =
        drawList_ ? drawList_(m.inverse().applyRect(renderer.getViewRect())) : nullptr;
    if (list == nullptr) {
        eng::Node::visit(renderer, parentToWorld);
        return;
    }
    draw(renderer, m);
    // The children lie apart in memory and each is drawn quickly: the ones a few places ahead
    // are fetched while the current one is drawn.
    constexpr size_t kAhead = 4;
    const size_t n = list->size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) StarTreeNode::prefetch((*list)[i + kAhead]);
        (*list)[i]->visit(renderer, m);
    }
}
