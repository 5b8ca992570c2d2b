#include "CallFunc.h"

namespace eng {

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    auto a = makeRef<CallFunc>();
    a->fn_ = std::move(fn);
    return a;
}

void CallFunc::update(float) {
    if (!fn_) return;
    // The call may stop this action or drop the last other reference to it.
    RefPtr<CallFunc> self(this);
    auto fn = fn_;
    fn();
}

}  // namespace eng
