/*
 * Text goes through the host's functions where set, else through a string held here. Each
 * direction checks only its own function, so setting just one would make reads and writes use
 * different places.
 */
#include "Clipboard.h"

namespace eng {

namespace {
struct Backend {
    std::string own;
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
};
Backend& backend() {
    static Backend b;
    return b;
}
}  // namespace

void Clipboard::setText(const std::string& text) {
    Backend& b = backend();
    if (b.set) {
        b.set(text);
    } else {
        b.own = text;
    }
}

std::string Clipboard::getText() {
    const Backend& b = backend();
    return b.get ? b.get() : b.own;
}

void Clipboard::setBackend(std::function<std::string()> get, std::function<void(const std::string&)> set) {
    Backend& b = backend();
    b.get = std::move(get);
    b.set = std::move(set);
}

}  // namespace eng
