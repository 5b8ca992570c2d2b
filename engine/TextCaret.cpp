#include "TextCaret.h"

#include <algorithm>

namespace eng {

namespace {
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Bytes of the character a lead byte begins; a stray byte is one.
size_t lengthOf(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}
}  // namespace

size_t TextCaret::next(const std::string& text, size_t at) {
    if (at >= text.size()) return text.size();
    const size_t len = lengthOf(static_cast<unsigned char>(text[at]));
    size_t end = at + 1;
    while (end < at + len && end < text.size() && isContinuation(static_cast<unsigned char>(text[end])))
        ++end;
    return end;
}

size_t TextCaret::previous(const std::string& text, size_t at) {
    at = std::min(at, text.size());
    if (at == 0) return 0;
    // The character before at is the last one that starts before it and ends at it.
    size_t start = at - 1;
    const size_t earliest = at >= 4 ? at - 4 : 0;
    while (start > earliest && isContinuation(static_cast<unsigned char>(text[start]))) --start;
    return next(text, start) == at ? start : at - 1;
}

size_t TextCaret::snap(const std::string& text, size_t at) {
    if (at >= text.size()) return text.size();
    size_t start = 0;
    for (size_t i = 0; i <= at; i = next(text, i)) start = i;
    return start;
}

bool TextCaret::isSeparator(unsigned char c) {
    return c == ' ' || c == '\t' ||
           (c < 0x80 && c > ' ' && !(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') &&
            !(c >= 'a' && c <= 'z') && c != '_');
}

size_t TextCaret::step(const std::string& text, size_t at, Step s) {
    at = std::min(at, text.size());
    switch (s) {
        case Step::LEFT:
            return previous(text, at);
        case Step::RIGHT:
            return next(text, at);
        case Step::HOME:
            return 0;
        case Step::END:
            return text.size();
        case Step::WORD_LEFT: {
            // Back over separators, then over the word before them.
            while (at > 0 && isSeparator(static_cast<unsigned char>(text[previous(text, at)])))
                at = previous(text, at);
            while (at > 0 && !isSeparator(static_cast<unsigned char>(text[previous(text, at)])))
                at = previous(text, at);
            return at;
        }
        case Step::WORD_RIGHT: {
            // Over the rest of this word, then over the separators after it.
            while (at < text.size() && !isSeparator(static_cast<unsigned char>(text[at])))
                at = next(text, at);
            while (at < text.size() && isSeparator(static_cast<unsigned char>(text[at]))) at = next(text, at);
            return at;
        }
    }
    return at;
}

}  // namespace eng
