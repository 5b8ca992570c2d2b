#pragma once

#include "Action.h"
#include "Types.h"

namespace eng {

// Opacity to 0 from the node's opacity when it starts.
class FadeOut : public ActionInterval {
public:
    static RefPtr<FadeOut> create(float duration);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    uint8_t from_ = 255;
};

}  // namespace eng
