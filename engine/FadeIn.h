#pragma once

#include "Action.h"
#include "Types.h"

namespace eng {

// Opacity to 255 from the node's opacity when it starts.
class FadeIn : public ActionInterval {
public:
    static RefPtr<FadeIn> create(float duration);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    uint8_t from_ = 0;
};

}  // namespace eng
