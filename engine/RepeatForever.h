#pragma once

#include "Action.h"

namespace eng {

// Restarts its inner action each time it ends; never done.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(const RefPtr<ActionInterval>& inner);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace eng
