/*
 * Makes keyboard listeners that start unregistered and with both callbacks empty.
 */
#include "EventListenerKeyboard.h"

namespace eng {

RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return makeRef<EventListenerKeyboard>();
}

}  // namespace eng
