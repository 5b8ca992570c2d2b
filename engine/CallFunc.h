#pragma once

#include <functional>

#include "Action.h"

namespace eng {

// Calls a function once, on its first step.
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    void update(float t) override;

private:
    std::function<void()> fn_;
};

}  // namespace eng
