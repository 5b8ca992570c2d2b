#pragma once

#include "Action.h"
#include "Types.h"

namespace eng {

// Scales to absolute values from the node's scale when it starts.
class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float s);
    static RefPtr<ScaleTo> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

}  // namespace eng
