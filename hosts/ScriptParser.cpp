/*
 * Turns script text into a list of commands in one forward pass and stops at the first line that
 * is wrong. The first word of a line picks the branch: `type` is handled before comments are cut,
 * commands made only of numbers go through a table, and the rest have their own cases. Words are
 * views into the caller's text, cut off the front by nextWord(), and are copied only when they
 * become a command's text or part of an error message. A failure empties the command list, so a
 * caller gets the whole script or none of it.
 */
#include "hosts/ScriptParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/Touch.h"

namespace {

using Kind = ScriptCommand::Kind;

// How many numbers each plain command takes; nonNegativeLast: the last one is a duration.
struct CommandShape {
    std::string_view name;
    Kind kind;
    // Must not exceed 5, the size of ScriptCommand::args, as parse() stores number i in args[i].
    int numbers;
    bool nonNegativeLast;
};

// The numbers keep their script order in args, which the runner relies on: for drag these are the
// start point, the end point and the seconds.
constexpr std::array kNumericCommands = {
    CommandShape{"wait", Kind::WAIT, 1, true},
    CommandShape{"down", Kind::DOWN, 2, false},
    CommandShape{"move", Kind::MOVE, 2, false},
    CommandShape{"up", Kind::UP, 2, false},
    CommandShape{"tap", Kind::TAP, 2, false},
    CommandShape{"drag", Kind::DRAG, 5, true},
    CommandShape{"wheel", Kind::WHEEL, 2, false},
    CommandShape{"right-tap", Kind::RIGHT_TAP, 2, false},
    CommandShape{"double-tap", Kind::DOUBLE_TAP, 2, false},
    CommandShape{"resize", Kind::RESIZE, 2, false},
};

struct KeyName {
    std::string_view name;
    eng::KeyCode code;
};
// Keys other than letters, which parseKey() computes. `back` is absent because parse() tests for
// it first, so it takes no modifiers. The error text of `key` lists these names too and has to
// change with them.
constexpr std::array kKeys = {
    KeyName{"return", eng::KeyCode::ENTER},
    KeyName{"escape", eng::KeyCode::ESCAPE},
    KeyName{"tab", eng::KeyCode::TAB},
    KeyName{"delete", eng::KeyCode::DELETE},
    KeyName{"backspace", eng::KeyCode::BACKSPACE},
    KeyName{"f2", eng::KeyCode::F2},
    KeyName{"home", eng::KeyCode::HOME},
    KeyName{"end", eng::KeyCode::END},
    KeyName{"space", eng::KeyCode::SPACE},
    KeyName{"left", eng::KeyCode::LEFT},
    KeyName{"right", eng::KeyCode::RIGHT},
    KeyName{"up", eng::KeyCode::UP},
    KeyName{"down", eng::KeyCode::DOWN},
    KeyName{"=", eng::KeyCode::EQUALS},
    KeyName{"-", eng::KeyCode::MINUS},
    KeyName{"0", eng::KeyCode::DIGIT_0},
    KeyName{"1", eng::KeyCode::DIGIT_1},
};
struct ModName {
    std::string_view name;
    unsigned bit;
};
// Each modifier needs a bit of its own, because parseKey() uses the bits both to combine modifiers
// and to notice repeats.
constexpr std::array kMods = {ModName{"ctrl", eng::keymod::CTRL}, ModName{"shift", eng::keymod::SHIFT},
                              ModName{"alt", eng::keymod::ALT}};

// "ctrl+shift+z": any modifiers, each once, then a key name or a letter. False when it is none.
bool parseKey(std::string_view word, eng::KeyCode& code, unsigned& mods) {
    mods = eng::keymod::NONE;
    // Each round strips one modifier from the front: "ctrl+shift+z" sets CTRL and leaves
    // "shift+z", then sets SHIFT and leaves "z". A plus at the very end is not a separator, so
    // "ctrl+" stays whole and matches no key below.
    for (size_t plus = word.find('+'); plus != std::string_view::npos && plus + 1 < word.size();
         plus = word.find('+')) {
        const std::string_view mod = word.substr(0, plus);
        const auto it =
            std::find_if(kMods.begin(), kMods.end(), [mod](const ModName& m) { return m.name == mod; });
        // A bit that is already set means a repeat, so "ctrl+ctrl+z" fails here.
        if (it == kMods.end() || (mods & it->bit)) return false;
        mods |= it->bit;
        word.remove_prefix(plus + 1);
    }
    // Relies on the letter codes following A without gaps: 'c' gives A + 2. Capitals are refused;
    // shift has to be written as a modifier.
    if (word.size() == 1 && word[0] >= 'a' && word[0] <= 'z') {
        code = static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::A) + (word[0] - 'a'));
        return true;
    }
    const auto it =
        std::find_if(kKeys.begin(), kKeys.end(), [word](const KeyName& k) { return k.name == word; });
    if (it == kKeys.end()) return false;
    code = it->code;
    return true;
}

// The error message for `resize` spells out these limits, so both have to change together.
constexpr double kMinWindowWidth = 800, kMinWindowHeight = 480, kMaxWindowSide = 16384;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && (isSpace(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Cuts the next word off the front of s, so repeated calls walk along the line. The blank behind
// the word stays in s, and an empty result means that only blanks were left.
std::string_view nextWord(std::string_view& s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    size_t end = 0;
    while (end < s.size() && !isSpace(s[end])) ++end;
    std::string_view word = s.substr(0, end);
    s.remove_prefix(end);
    return word;
}

// from_chars takes no leading plus, so one is removed first. The whole word has to be used up:
// "12px" stops at 'p' and fails. "inf" and "nan" do parse, and isfinite() turns them away. out may
// have changed even when the result is false.
bool parseNumber(std::string_view word, double& out) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return !word.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

ScriptParser::Result ScriptParser::parse(const std::string& text) {
    Result r;
    int lineNo = 0;
    // A byte-order mark some editors write is not part of the first command.
    size_t pos = text.rfind(kByteOrderMark, 0) == 0 ? kByteOrderMark.size() : 0;
    // Holds lineNo by reference, so the error carries the line reached at the time of the call.
    auto fail = [&r, &lineNo](const std::string& msg) {
        r.ok = false;
        r.errorLine = lineNo;
        r.error = msg;
        r.commands.clear();
        return r;
    };
    // For "a\nb" the first pass ends with pos 2 and the second with pos 4, past the size of 3,
    // which stops the loop. A newline at the very end only adds one empty line, which is skipped.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string_view raw(text.data() + pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        std::string_view rest = raw;
        const std::string_view name = nextWord(rest);
        // Skipped lines have been counted already, so error lines match the file.
        if (name.empty() || name.front() == '#') continue;

        ScriptCommand cmd;
        cmd.line = lineNo;
        if (name == "type") {
            // The text as written, after the one separating blank; '#' is typed like any character.
            std::string_view t = rest;
            // Only one blank goes, so further blanks in front of the text are typed.
            if (!t.empty() && isSpace(t.front())) t.remove_prefix(1);
            while (!t.empty() && t.back() == '\r') t.remove_suffix(1);
            if (t.empty()) return fail("type needs the text to type");
            cmd.kind = Kind::TYPE;
            cmd.text = std::string(t);
            r.commands.push_back(std::move(cmd));
            continue;
        }
        // Everything else ends at a comment.
        if (size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
        // The cut falls at the first '#', even inside a word, so file names cannot hold one: `shot
        // a#b.png` writes to "a".
        rest = trim(rest);

        bool known = false;
        for (const CommandShape& shape : kNumericCommands) {
            if (name != shape.name) continue;
            known = true;
            cmd.kind = shape.kind;
            for (int i = 0; i < shape.numbers; ++i) {
                const std::string_view word = nextWord(rest);
                if (word.empty())
                    return fail(std::string(name) + " needs " + std::to_string(shape.numbers) +
                                (shape.numbers == 1 ? " number" : " numbers"));
                if (!parseNumber(word, cmd.args[i]))
                    return fail(std::string(name) + ": \"" + std::string(word) + "\" is not a number");
            }
            if (!trim(rest).empty())
                return fail(std::string(name) + ": unexpected \"" + std::string(trim(rest)) + "\"");
            // The duration is args[0] for `wait` and args[4] for `drag`.
            if (shape.nonNegativeLast && cmd.args[shape.numbers - 1] < 0)
                return fail(std::string(name) + ": the time cannot be negative");
            // The runner casts both sides to int, so fractions are refused here: 800 480 passes,
            // 800.5 480 does not.
            if (shape.kind == Kind::RESIZE &&
                (cmd.args[0] != std::floor(cmd.args[0]) || cmd.args[1] != std::floor(cmd.args[1]) ||
                 cmd.args[0] < kMinWindowWidth || cmd.args[1] < kMinWindowHeight ||
                 cmd.args[0] > kMaxWindowSide || cmd.args[1] > kMaxWindowSide))
                return fail("resize needs whole pixels, at least 800 480 and at most 16384 16384");
        }
        if (!known) {
            if (name == "key") {
                const std::string_view key = nextWord(rest);
                eng::KeyCode code = eng::KeyCode::OTHER;
                unsigned mods = 0;
                if (key == "back") {
                    cmd.kind = Kind::KEY_BACK;
                } else if (parseKey(key, code, mods)) {
                    cmd.kind = Kind::KEY;
                    // Small whole numbers pass through double unchanged, so the runner can cast
                    // them back.
                    cmd.args[0] = static_cast<double>(code);
                    cmd.args[1] = static_cast<double>(mods);
                } else {
                    return fail(
                        "key needs back, or a key with any of ctrl+, shift+, alt+ before it: return, escape, "
                        "tab, delete, backspace, f2, home, end, space, left, right, up, down, =, -, 0, 1 "
                        "or a letter a-z");
                }
                if (!trim(rest).empty()) return fail("key: unexpected \"" + std::string(trim(rest)) + "\"");
            } else if (name == "key-down" || name == "key-up") {
                // Modifiers held across other commands.
                const std::string_view modifier = nextWord(rest);
                if (modifier != "shift" && modifier != "ctrl")
                    return fail(std::string(name) + " needs shift or ctrl");
                if (!trim(rest).empty())
                    return fail(std::string(name) + ": unexpected \"" + std::string(trim(rest)) + "\"");
                if (modifier == "shift")
                    cmd.kind = name == "key-down" ? Kind::SHIFT_DOWN : Kind::SHIFT_UP;
                else
                    cmd.kind = name == "key-down" ? Kind::CTRL_DOWN : Kind::CTRL_UP;
            } else if (name == "shot" || name == "dump") {
                if (rest.empty()) return fail(std::string(name) + " needs a file name");
                cmd.kind = name == "shot" ? Kind::SHOT : Kind::DUMP;
                // The name is all that is left of the line, inner blanks included.
                cmd.text = std::string(rest);
            } else if (name == "import") {
                if (rest.empty()) return fail("import needs a file name");
                cmd.kind = Kind::IMPORT;
                cmd.text = std::string(rest);
            } else if (name == "drop") {
                // The file name may hold blanks: the point is the last two words.
                std::string_view file = rest;
                std::string_view words[2];
                // Works from the end: "my map.txt 10 20" first gives "20" as words[1] and leaves
                // "my map.txt 10", then gives "10" as words[0] and leaves "my map.txt".
                for (int i = 1; i >= 0; --i) {
                    const size_t blank = file.find_last_of(" \t");
                    if (blank == std::string_view::npos)
                        return fail("drop needs a file name and a point X Y");
                    words[i] = file.substr(blank + 1);
                    file = trim(file.substr(0, blank));
                }
                if (file.empty()) return fail("drop needs a file name and a point X Y");
                for (int i = 0; i < 2; ++i) {
                    if (!parseNumber(words[i], cmd.args[i]))
                        return fail("drop: \"" + std::string(words[i]) + "\" is not a number");
                }
                cmd.kind = Kind::DROP;
                cmd.text = std::string(file);
            } else if (name == "quit") {
                if (!rest.empty()) return fail("quit: unexpected \"" + std::string(rest) + "\"");
                cmd.kind = Kind::QUIT;
            } else {
                return fail("unknown command \"" + std::string(name) + "\"");
            }
        }
        r.commands.push_back(std::move(cmd));
    }
    // A script without commands also gets here and counts as valid.
    r.ok = true;
    return r;
}
