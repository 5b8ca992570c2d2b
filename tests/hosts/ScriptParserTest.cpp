/*
 * Feeds whole scripts to ScriptParser::parse and checks the commands or the error that come back.
 * A good script gives one command per meaningful line, with its kind, its numbers in args, any
 * free text in text, and the line it came from. A bad line rejects the script as a whole: the
 * result then has the line number and a message, but no commands. Nothing is executed here, so the
 * tests need no window or scene.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "engine/Touch.h"
#include "hosts/ScriptParser.h"

namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptParser, ReadsEveryCommand) {
    const std::string script =
        "# opening screen\n"
        "\n"
        "wait 1.5\n"
        "  down 10 20   # finger on\n"
        "move 10.5 -3\n"
        "up 0 0\n"
        "tap 600 335\r\n"
        "drag 1 2 3 4 0.5\n"
        "type Hello # world  \n"
        "key return\n"
        "key escape\n"
        "key back\n"
        "key-down shift # for the drop\n"
        "key-up shift\n"
        "shot out/home shot.png\n"
        "dump scene.json # the tree\n"
        "quit";
    // The script mixes in what the parser must tolerate: a comment line, a blank line, leading
    // blanks, trailing comments, one CRLF ending and a last line without a newline.
    const auto r = ScriptParser::parse(script);
    ASSERT_TRUE(r.ok) << r.errorLine << ": " << r.error;
    ASSERT_EQ(r.commands.size(), 15u);
    const Kind kinds[] = {Kind::WAIT,       Kind::DOWN,     Kind::MOVE, Kind::UP,   Kind::TAP,
                          Kind::DRAG,       Kind::TYPE,     Kind::KEY,  Kind::KEY,  Kind::KEY_BACK,
                          Kind::SHIFT_DOWN, Kind::SHIFT_UP, Kind::SHOT, Kind::DUMP, Kind::QUIT};
    // Return and escape share the kind KEY, with the key itself among the arguments, while back
    // has a kind of its own.
    for (size_t i = 0; i < r.commands.size(); ++i) EXPECT_EQ(r.commands[i].kind, kinds[i]) << i;

    EXPECT_EQ(r.commands[0].line, 3);
    EXPECT_DOUBLE_EQ(r.commands[0].args[0], 1.5);
    EXPECT_DOUBLE_EQ(r.commands[2].args[0], 10.5);
    EXPECT_DOUBLE_EQ(r.commands[2].args[1], -3);
    // This line ended in CRLF, so the carriage return must not end up in the last number.
    EXPECT_DOUBLE_EQ(r.commands[4].args[1], 335);
    const double drag[] = {1, 2, 3, 4, 0.5};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(r.commands[5].args[i], drag[i]);
    // The text of type is the rest of the line as written, '#' and trailing blanks included.
    EXPECT_EQ(r.commands[6].text, "Hello # world  ");
    // A file name may contain blanks, as the text of type may, but for dump a trailing comment and
    // the blanks before it are cut off.
    EXPECT_EQ(r.commands[12].text, "out/home shot.png");
    EXPECT_EQ(r.commands[13].text, "scene.json");
    EXPECT_EQ(r.commands[14].line, 17);
}

TEST(ScriptParser, ReadsTheZoomResizeAndDropCommands) {
    const auto r = ScriptParser::parse(
        "key-down ctrl\nwheel 0 -2\nkey-up ctrl\nkey ctrl+=\nkey ctrl+-\nkey ctrl+0\nkey ctrl+1\n"
        "resize 1920 1080\ndrop my pictures/a b.png 300 -4.5 # on the node\n");
    ASSERT_TRUE(r.ok) << r.errorLine << ": " << r.error;
    const Kind kinds[] = {Kind::CTRL_DOWN, Kind::WHEEL, Kind::CTRL_UP, Kind::KEY, Kind::KEY,
                          Kind::KEY,       Kind::KEY,   Kind::RESIZE,  Kind::DROP};
    // Checked before the loop, because kinds is indexed by the position of each command.
    ASSERT_EQ(r.commands.size(), std::size(kinds));
    for (size_t i = 0; i < r.commands.size(); ++i) EXPECT_EQ(r.commands[i].kind, kinds[i]) << i;
    const eng::KeyCode zoomKeys[] = {eng::KeyCode::EQUALS, eng::KeyCode::MINUS, eng::KeyCode::DIGIT_0,
                                     eng::KeyCode::DIGIT_1};
    // Commands 3 to 6 are the four ctrl keys. args holds doubles, so the key code in args[0] and
    // the modifier bits in args[1] are cast back before they are compared.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(static_cast<eng::KeyCode>(static_cast<int>(r.commands[3 + i].args[0])), zoomKeys[i]);
        EXPECT_EQ(static_cast<unsigned>(r.commands[3 + i].args[1]), eng::keymod::CTRL);
    }
    EXPECT_DOUBLE_EQ(r.commands[7].args[0], 1920);
    EXPECT_DOUBLE_EQ(r.commands[7].args[1], 1080);
    // A file name may hold blanks; the point is the last two words.
    EXPECT_EQ(r.commands[8].text, "my pictures/a b.png");
    EXPECT_DOUBLE_EQ(r.commands[8].args[0], 300);
    EXPECT_DOUBLE_EQ(r.commands[8].args[1], -4.5);
}

TEST(ScriptParser, ByteOrderMarkIsSkipped) {
    // The three bytes are the UTF-8 byte order mark. Left in place they would become part of the
    // first word, and "wait" would be an unknown command.
    const auto r = ScriptParser::parse("\xEF\xBB\xBFwait 1\r\nquit\r\n");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.commands.size(), 2u);
    EXPECT_EQ(r.commands[0].kind, Kind::WAIT);
}

TEST(ScriptParser, EmptyScriptIsFine) {
    for (const char* s : {"", "\n\n", "# only a comment\n   \n"}) {
        const auto r = ScriptParser::parse(s);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(ScriptParser, BadLinesNameTheLine) {
    struct Case {
        const char* line;
        const char* mentions;
    };
    // Each entry pairs a bad line with a part of the message it must cause. Command names are
    // case-sensitive, and nan and inf are refused although C's own number parsing accepts them.
    // For drop the last two words are the point, so "drop 10 20" leaves nothing for the file name.
    const Case cases[] = {
        {"jump 1 2", "unknown command"},   {"Wait 1", "unknown command"},
        {"wait", "wait needs 1 number"},   {"wait soon", "not a number"},
        {"wait -1", "negative"},           {"wait nan", "not a number"},
        {"wait inf", "not a number"},      {"wait 1 2", "unexpected"},
        {"tap 10", "tap needs 2 numbers"}, {"tap 10 20 30", "unexpected"},
        {"down 1,5 2", "not a number"},    {"drag 1 2 3 4", "drag needs 5 numbers"},
        {"drag 1 2 3 4 -0.5", "negative"}, {"type", "type needs"},
        {"type ", "type needs"},           {"key", "key needs"},
        {"key f3", "key needs"},           {"key back now", "unexpected"},
        {"shot", "shot needs a file"},     {"dump   # nothing", "dump needs a file"},
        {"import", "import needs a file"}, {"wheel 1", "wheel needs 2 numbers"},
        {"quit now", "unexpected"},        {"key-down", "key-down needs shift"},
        {"key-up alt", "needs shift"},     {"key-down shift now", "unexpected"},
        {"key shift", "key needs"},        {"key ctrl+ctrl+a", "key needs"},
        {"key hyper+a", "key needs"},      {"key ctrl+", "key needs"},
        {"key ctrl+2", "key needs"},       {"resize 1200", "resize needs 2 numbers"},
        {"resize 640 480", "at least"},    {"resize 1200.5 700", "whole pixels"},
        {"resize 20000 700", "at most"},   {"drop 10 20", "drop needs a file"},
        {"drop pic.png 10", "drop needs"}, {"drop a.png ten 20", "not a number"},
    };
    for (const Case& c : cases) {
        const std::string script = std::string("wait 0\n# fine so far\n") + c.line + "\nquit\n";
        const auto r = ScriptParser::parse(script);
        EXPECT_FALSE(r.ok) << c.line;
        EXPECT_EQ(r.errorLine, 3) << c.line;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.line << " -> " << r.error;
        // The valid "wait 0" is dropped too, so a caller cannot run the first half of a broken
        // script by accident.
        EXPECT_TRUE(r.commands.empty());
    }
}

}  // namespace
