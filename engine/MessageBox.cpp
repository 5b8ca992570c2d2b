#include "MessageBox.h"

#include <utility>

#include "Log.h"

namespace eng {

namespace {

MessageBox::Handler& handlerSlot() {
    static MessageBox::Handler handler;
    return handler;
}

}  // namespace

void MessageBox::show(const std::string& text, const std::string& title) {
    // Copy: a handler may install another one while it runs.
    Handler h = handlerSlot();
    if (h) {
        h(text, title);
        return;
    }
    Log::info("message box: %s: %s", title.c_str(), text.c_str());
}

void MessageBox::setHandler(Handler h) {
    handlerSlot() = std::move(h);
}

}  // namespace eng
