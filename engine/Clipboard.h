#pragma once

#include <functional>
#include <string>

namespace eng {

// The text clipboard. The desktop host hands it to the desktop's clipboard; without a host
// behind it (headless runs, tests) it keeps the text itself.
class Clipboard {
public:
    static void setText(const std::string& text);
    static std::string getText();
    // A host's clipboard; null functions go back to the clipboard of its own.
    static void setBackend(std::function<std::string()> get, std::function<void(const std::string&)> set);
};

}  // namespace eng
