#include "export/PdfLinkUri.h"

#include <cstdio>

#include "shell/AppManager.h"

namespace pdf_link_uri {

namespace {

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Unreserved and reserved URI characters, less the quote, parentheses and backslash that PDF
// strings and tag attributes give a meaning of their own.
bool isPlain(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~:/?#[]@!$&*+,;=").find(c) != std::string_view::npos;
}

std::string trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

std::string addressFor(std::string_view link) {
    const std::string text = trimmed(link);
    if (text.empty()) return {};
    const std::string address = AppManager::normaliseWebLink(text);
    std::string out;
    out.reserve(address.size());
    for (size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        // An escape already in the link stays; a "%" that starts none is encoded.
        if (c == '%' && i + 2 < address.size() && isHex(address[i + 1]) && isHex(address[i + 2])) {
            out += c;
        } else if (isPlain(c)) {
            out += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            out += escaped;
        }
    }
    return out;
}

std::string linkAttributes(std::string_view link) {
    return "uri='" + addressFor(link) + "'";
}

}  // namespace pdf_link_uri
