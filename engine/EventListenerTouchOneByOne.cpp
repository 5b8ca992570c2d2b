/*
 * Makes single-touch listeners that start unregistered, non-swallowing and without callbacks.
 */
#include "EventListenerTouchOneByOne.h"

namespace eng {

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return makeRef<EventListenerTouchOneByOne>();
}

}  // namespace eng
