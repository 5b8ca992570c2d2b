#include "CallFunc.h"

namespace eng {

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    auto a = makeRef<CallFunc>();
    a->fn_ = std::move(fn);
    return a;
}

void CallFunc::update(float) {
    if (fn_) {
        auto fn = fn_;  // the call may release this action
        fn();
    }
}

}  // namespace eng
