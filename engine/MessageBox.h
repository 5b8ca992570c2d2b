#pragma once

#include <functional>
#include <string>

namespace eng {

// The platform's native message box. Hosts install how it is shown.
class MessageBox {
public:
    using Handler = std::function<void(const std::string& text, const std::string& title)>;
    static void show(const std::string& text, const std::string& title);
    static void setHandler(Handler h);
};

}  // namespace eng
