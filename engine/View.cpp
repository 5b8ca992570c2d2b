/*
 * Fills in a new View's title and frame size before handing it out.
 */
#include "View.h"

namespace eng {

RefPtr<View> View::create(const std::string& title, Size frameSize) {
    auto v = makeRef<View>();
    v->title_ = title;
    v->frameSize_ = frameSize;
    return v;
}

}  // namespace eng
