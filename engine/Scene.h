#pragma once

#include "Node.h"

namespace eng {

// Root of what the director shows. Its content size is the window size; its position names
// its lower-left corner.
class Scene : public Node {
public:
    Scene();
    static RefPtr<Scene> create();
};

}  // namespace eng
