/*
 * An interval action that adds no fields of its own: its length sits in the base.
 */
#pragma once

#include "Action.h"
#include "Types.h"

namespace eng {

// Waits.
class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    void startWithTarget(Node* target) override;
    void update(float t) override;
};

}  // namespace eng
