#pragma once

#include "Action.h"
#include "Types.h"

namespace eng {

// Moves to an absolute position from wherever the node is when it starts.
class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, Vec2 to);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 from_, to_;
};

}  // namespace eng
