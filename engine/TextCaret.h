#pragma once

#include <cstddef>
#include <string>

namespace eng {

// Caret steps over UTF-8 text, by whole characters (a stray byte counts as one) and by words.
// Offsets are byte offsets into the text, always at the start of a character or at the end.
class TextCaret {
public:
    enum class Step { LEFT, RIGHT, WORD_LEFT, WORD_RIGHT, HOME, END };

    // Where the caret lands from at after one step.
    static size_t step(const std::string& text, size_t at, Step step);
    // The start of the character before at (0 at the start).
    static size_t previous(const std::string& text, size_t at);
    // The end of the character that starts at at (the text's size at the end).
    static size_t next(const std::string& text, size_t at);
    // at moved back to the start of the character it falls in.
    static size_t snap(const std::string& text, size_t at);

private:
    // Words are runs of anything but blanks and ASCII punctuation.
    static bool isSeparator(unsigned char c);
};

}  // namespace eng
