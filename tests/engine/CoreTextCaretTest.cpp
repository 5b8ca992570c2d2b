// The text box's caret and selection over mixed scripts: steps by whole UTF-8 characters and by
// words, Shift selections, typing and deleting at the caret.
#include <string>

#include "engine/Scale9Sprite.h"
#include "engine/TextBox.h"
#include "engine/TextCaret.h"
#include "tests/engine/CoreTestSupport.h"

using namespace eng;
using Step = TextCaret::Step;

namespace {

// Latin with an accent (2 bytes), Chinese (3 bytes), an emoji (4 bytes), and a stray byte.
const std::string kMixed = "ab\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80!\xff";

TEST(TextCaret, StepsOverWholeCharactersBothWaysAndByWords) {
    // Every character start of kMixed, walked forwards and then backwards.
    const std::vector<size_t> starts = {0, 1, 2, 4, 5, 8, 11, 12, 16, 17, 18};
    size_t at = 0;
    for (size_t i = 1; i < starts.size(); ++i) {
        at = TextCaret::step(kMixed, at, Step::RIGHT);
        EXPECT_EQ(at, starts[i]) << i;
    }
    EXPECT_EQ(TextCaret::step(kMixed, at, Step::RIGHT), kMixed.size());
    for (size_t i = starts.size() - 1; i > 0; --i) {
        EXPECT_EQ(at, starts[i]);
        at = TextCaret::step(kMixed, at, Step::LEFT);
    }
    EXPECT_EQ(at, 0u);
    EXPECT_EQ(TextCaret::step(kMixed, 0, Step::LEFT), 0u);
    // Words: "abé", "中文", "😀" and the stray byte, between blanks and punctuation.
    struct Case {
        size_t from;
        Step step;
        size_t to;
    };
    for (const Case& c :
         {Case{0, Step::WORD_RIGHT, 5}, Case{5, Step::WORD_RIGHT, 12}, Case{12, Step::WORD_RIGHT, 17},
          Case{18, Step::WORD_LEFT, 17}, Case{17, Step::WORD_LEFT, 12}, Case{12, Step::WORD_LEFT, 5},
          Case{4, Step::WORD_LEFT, 0}, Case{9, Step::HOME, 0}, Case{1, Step::END, kMixed.size()}}) {
        EXPECT_EQ(TextCaret::step(kMixed, c.from, c.step), c.to) << c.from;
    }
    // A byte inside a character snaps to its start.
    EXPECT_EQ(TextCaret::snap(kMixed, 6), 5u);
    EXPECT_EQ(TextCaret::snap(kMixed, 14), 12u);
}

class CoreTextCaretTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        box = scene->addChild(TextBox::create({200, 40}, Scale9Sprite::create(coretest::solidPng(30, 30))));
        box->setText("Hi \xe4\xb8\xad\xe6\x96\x87");
        box->openKeyboard();
    }
    TextBox* box = nullptr;
};

TEST_F(CoreTextCaretTest, TypingAndDeletingActAtTheCaretAndOnTheSelection) {
    EXPECT_EQ(box->getCaret(), box->getText().size()) << "opening puts the caret at the end";
    // Left three times, then "X": in before the last three characters, not at the end.
    for (int i = 0; i < 3; ++i) box->moveCaret(Step::LEFT, false);
    box->insertText("X");
    EXPECT_EQ(box->getText(), "HiX \xe4\xb8\xad\xe6\x96\x87");
    // Delete removes the character after the caret, Backspace the one before.
    box->deleteForward();
    EXPECT_EQ(box->getText(), "HiX\xe4\xb8\xad\xe6\x96\x87");
    box->moveCaret(Step::RIGHT, false);
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "HiX\xe6\x96\x87");
    // Shift extends a selection, which typing replaces.
    box->moveCaret(Step::HOME, false);
    box->moveCaret(Step::RIGHT, true);
    box->moveCaret(Step::RIGHT, true);
    EXPECT_EQ(box->getSelectedText(), "Hi");
    box->insertText("\xf0\x9f\x98\x80");
    EXPECT_EQ(box->getText(), "\xf0\x9f\x98\x80X\xe6\x96\x87");
    EXPECT_FALSE(box->hasSelection());
    // Select all, then Backspace empties the box; a plain step from a selection lands on its edge.
    box->selectAll();
    EXPECT_EQ(box->getSelectedText(), box->getText());
    box->moveCaret(Step::LEFT, false);
    EXPECT_EQ(box->getCaret(), 0u);
    box->selectAll();
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "");
    box->deleteBackward();
    box->deleteForward();
    EXPECT_EQ(box->getCaret(), 0u);
    // Cancelling puts the text back with the caret at its end.
    box->cancelEditing();
    EXPECT_EQ(box->getText(), "Hi \xe4\xb8\xad\xe6\x96\x87");
    EXPECT_EQ(box->getCaret(), box->getText().size());
}

}  // namespace
