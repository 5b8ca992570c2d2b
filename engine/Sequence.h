#pragma once

#include <initializer_list>
#include <vector>

#include "Action.h"

namespace eng {

// Runs actions one after another; time left over when one ends goes to the next. Each action
// starts (reads its start values) when its turn comes; a call runs the moment its turn comes.
class Sequence : public ActionInterval {
public:
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions);
    static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float) override {}
    void stop() override;
    float getOvershoot() const override { return overshoot_; }

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    size_t current_ = 0;
    bool currentStarted_ = false;
    float overshoot_ = 0;
};

}  // namespace eng
