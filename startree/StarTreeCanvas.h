#pragma once

#include <functional>
#include <vector>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Types.h"

// The container of the Star Tree's lines and nodes. A big tree has far more nodes than the window
// shows; given a draw list, the canvas visits only the children on it (in the order given)
// instead of every child. Without one it visits all of its children as any node does.
class StarTreeCanvas : public eng::Node {
public:
    // The children to visit for a frame that shows viewRect (in the canvas's own space); null
    // visits every child.
    using DrawList = std::function<const std::vector<eng::Node*>*(const eng::Rect& viewRect)>;

    // A frame of at least this many nodes draws its pixels on several threads.
    static constexpr size_t kBatchMinNodes = 1000;

    static eng::RefPtr<StarTreeCanvas> create();
    void setDrawList(DrawList list) { drawList_ = std::move(list); }
    void visit(eng::Renderer& renderer, const eng::Affine& parentToWorld) override;

private:
    DrawList drawList_;
};
