#pragma once

#include "Node.h"

namespace eng {

// A full-window node; position names its lower-left corner, anchor (0.5, 0.5) for scaling.
class Layer : public Node {
public:
    Layer();
    static RefPtr<Layer> create();
    // Subclasses build themselves here; return false to refuse creation.
    virtual bool init() { return true; }
};

}  // namespace eng
