#include "startree/StarTreeCanvas.h"

#include "engine/Renderer.h"
#include "startree/StarTreeNode.h"
#include "startree/StarTreePixels.h"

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
    // Many nodes: their pixels and the lines' are kept and drawn at the end, several bands of
    // rows at once.
    struct Batch {
        explicit Batch(bool open) : open_(open) {
            if (open_) StarTreePixels::beginBatch();
        }
        ~Batch() {
            if (open_) StarTreePixels::endBatch();
        }
        bool open_;
    } batch(list->size() >= kBatchMinNodes && StarTreePixels::threads() > 1);
    // The children lie apart in memory and each is drawn quickly: the ones a few places ahead
    // are fetched while the current one is drawn.
    constexpr size_t kAhead = 4;
    const size_t n = list->size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) StarTreeNode::prefetch((*list)[i + kAhead]);
        (*list)[i]->visit(renderer, m);
    }
}
