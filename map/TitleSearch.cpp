#include "map/TitleSearch.h"

#include <cstring>

namespace title_search {
namespace {
constexpr std::string_view kCommaCode = "~!#";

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

bool matchesFoldedWordStart(std::string_view title, std::string_view query) {
    for (;;) {
        if (query.size() <= title.size() && std::memcmp(title.data(), query.data(), query.size()) == 0)
            return true;
        const size_t space = title.find(' ');
        if (space == std::string_view::npos) return false;
        title.remove_prefix(space + 1);
    }
}

void appendFolded(std::string& out, std::string_view text) {
    const size_t at = out.size();
    out.append(text);
    for (size_t i = at; i < out.size(); ++i) out[i] = lowerAsciiChar(out[i]);
}

std::string shownTitle(std::string_view stored) {
    // One pass from the left: a comma put in never forms a new code with its neighbours.
    std::string out;
    out.reserve(stored.size());
    size_t from = 0;
    for (size_t at = stored.find(kCommaCode); at != std::string_view::npos;
         at = stored.find(kCommaCode, from)) {
        out.append(stored.substr(from, at - from));
        out += ',';
        from = at + kCommaCode.size();
    }
    out.append(stored.substr(from));
    return out;
}

}  // namespace title_search
