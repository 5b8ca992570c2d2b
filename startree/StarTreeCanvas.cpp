#include "startree/StarTreeCanvas.h"

#include "engine/Renderer.h"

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
    for (eng::Node* child : *list) child->visit(renderer, m);
}
