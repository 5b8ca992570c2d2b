#include "map/TitleSearch.h"

namespace title_search {
namespace {
char lowerAsciiChar(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : c;
}
}  // namespace

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerAsciiChar(c);
    return out;
}

bool matchesWordStart(std::string_view title, std::string_view query) {
    // Each word start in turn: the title itself, then what follows each space. A loop rather
    // than a recursion, so a title of many spaces costs no stack; no copy is made.
    for (;;) {
        if (query.size() <= title.size()) {
            bool same = true;
            for (size_t i = 0; i < query.size() && same; ++i) same = lowerAsciiChar(title[i]) == query[i];
            if (same) return true;
        }
        const size_t space = title.find(' ');
        if (space == std::string_view::npos) return false;
        title.remove_prefix(space + 1);
    }
}

}  // namespace title_search
