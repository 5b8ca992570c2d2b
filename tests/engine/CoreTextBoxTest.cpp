// The single-line text box: the delegate's calls, sentence capitals, UTF-8 deletion, cancel,
// opening by a tap, and leaving the scene while active.
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/TextBox.h"
#include "tests/engine/CoreTestSupport.h"

using namespace eng;
using Phase = EventDispatcher::Phase;

namespace {

// Opens, types into and closes text boxes in a running scene, and checks the text, the active box
// and the delegate's calls, recorded in order as strings. The fixture gives each test one box
// wired to the recorder. Editing starts with openKeyboard or a tap, and ends by return, by cancel,
// by another box opening, or by the box leaving the scene or being destroyed; the last two reach
// no delegate. The active box is shared by all boxes, so several tests finish one edit before
// starting the next.
class Recorder : public TextBoxDelegate {
public:
    void editBoxEditingDidBegin(TextBox*) override { calls.push_back("began"); }
    void editBoxTextChanged(TextBox*, const std::string& text) override {
        calls.push_back("changed " + text);
    }
    void editBoxReturn(TextBox*) override { calls.push_back("return"); }
    void editBoxEditingDidEnd(TextBox*) override { calls.push_back("ended"); }
    std::vector<std::string> calls;
};

class CoreTextBoxTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        // The base set-up goes first because addBox needs its scene.
        CoreTest::SetUp();
        box = addBox({300, 300}, &delegate);
    }
    TextBox* addBox(Vec2 at, TextBoxDelegate* d) {
        auto* b =
            scene->addChild(TextBox::create({200, 40}, Scale9Sprite::create(coretest::solidPng(30, 30))));
        b->setPosition(at);
        b->setDelegate(d);
        return b;
    }
    // Fixture members outlive TearDown, so the recorder is still there when the scene lets go of
    // the box.
    Recorder delegate;
    // Not owning: the scene holds the box, so a test that removes it must take a RefPtr first to
    // keep it alive.
    TextBox* box = nullptr;
};

TEST_F(CoreTextBoxTest, TypingReturnAndTheDelegateCalls) {
    box->setText("old");
    box->openKeyboard();
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(TextBox::getActive(), box);
    box->insertText("!");
    box->deleteBackward();
    box->deleteBackward();
    box->pressReturn();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(TextBox::getActive(), nullptr);
    // The setText before opening leaves no entry; the three edits report "old!", "old" and "ol",
    // each with the whole new text.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"began", "changed old!", "changed old", "changed ol",
                                                        "return", "ended"}));
    // Done twice: the second press is not for this box any more.
    box->pressReturn();
    EXPECT_EQ(delegate.calls.size(), 6u);
}

TEST_F(CoreTextBoxTest, CancelPutsBackTheTextEditingBeganWith) {
    box->setText("Keep me");
    box->openKeyboard();
    box->insertText("?");
    box->cancelEditing();
    EXPECT_EQ(box->getText(), "Keep me");
    // The restored text is reported as a change before the same two closing calls that a return
    // press makes.
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"began", "changed Keep me?", "changed Keep me", "return", "ended"}));
}

TEST_F(CoreTextBoxTest, SentencesStartWithACapitalWhenAsked) {
    struct Case {
        std::vector<std::string> typed;
        const char* text;
    };
    // A letter turns capital at the start of the text or after an end mark and a space. A digit or
    // é uses up the sentence's first place, so the a after it stays small.
    const Case cases[] = {
        {{"h", "i", ".", " ", "t", "o"}, "Hi. To"},
        {{"a", "b", "!", " ", "c", "?", " ", "d"}, "Ab! C? D"},
        {{"hi. yes"}, "Hi. Yes"},  // several characters at once
        {{"x", ".", "y"}, "X.y"},  // no space: same sentence
        {{"1", " ", "a"}, "1 a"},
        {{"é", "a"}, "éa"},  // only ASCII letters change
    };
    for (const Case& c : cases) {
        box->setText("");
        box->setInputFlag(TextBox::InputFlag::INITIAL_CAPS_SENTENCE);
        box->openKeyboard();
        for (const std::string& t : c.typed) box->insertText(t);
        EXPECT_EQ(box->getText(), c.text);
        box->pressReturn();
    }
    // A hardware keyboard has its own shift key: the text stays as typed.
    TextBox::setHardwareKeyboard(true);
    // The capitals flag is still set from the loop, so the unchanged text shows that the hardware
    // setting overrides it.
    box->setText("");
    box->openKeyboard();
    box->insertText("example.org. iPhone");
    EXPECT_EQ(box->getText(), "example.org. iPhone");
    box->pressReturn();
    // The setting is static and not the box's own, so it is put back before the next part.
    TextBox::setHardwareKeyboard(false);
    box->setInputFlag(TextBox::InputFlag::NONE);
    box->setText("");
    box->openKeyboard();
    box->insertText("plain\nline");  // single line: the line break is dropped
    EXPECT_EQ(box->getText(), "plainline");
}

TEST_F(CoreTextBoxTest, DeleteRemovesWholeCharacters) {
    // These characters take 1, 2, 3 and 4 bytes in UTF-8, so the deletions must drop 4, 3, 2 and
    // then 1 byte.
    box->setText("aé€😀");
    box->openKeyboard();
    for (const char* left : {"aé€", "aé", "a", ""}) {
        box->deleteBackward();
        EXPECT_EQ(box->getText(), left);
    }
    const size_t calls = delegate.calls.size();
    box->deleteBackward();  // nothing left: no change, no call
    EXPECT_EQ(delegate.calls.size(), calls);
}

TEST_F(CoreTextBoxTest, LabelShowsThePlaceholderWhileEmpty) {
    box->setPlaceHolder("Title");
    box->setPlaceholderFontColor({1, 2, 3});
    box->setFontColor({9, 9, 9});
    const Label* label = nullptr;
    for (Node* c : box->getChildren()) {
        if (auto* l = dynamic_cast<Label*>(c)) label = l;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Title");
    EXPECT_EQ(label->getColor(), (Color3B{1, 2, 3}));
    box->setText("Mine");
    EXPECT_EQ(label->getString(), "Mine");
    EXPECT_EQ(label->getColor(), (Color3B{9, 9, 9}));
}

TEST_F(CoreTextBoxTest, TapOnTheShownBoxOpensItAndOnlyOneBoxIsActive) {
    Recorder otherDelegate;
    TextBox* other = addBox({300, 100}, &otherDelegate);
    // The boxes cover y 280 to 320 and y 80 to 120, so this tap misses both and no later one hits
    // two.
    tap({600, 600});
    EXPECT_EQ(TextBox::getActive(), nullptr);
    tap({390, 310});  // inside the 200 x 40 box centred at (300, 300)
    EXPECT_EQ(TextBox::getActive(), box);
    tap({300, 100});  // the other box: the first one is done first
    EXPECT_EQ(TextBox::getActive(), other);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"began", "return", "ended"}));
    EXPECT_EQ(otherDelegate.calls, (std::vector<std::string>{"began"}));
    // With this edit finished, a null active box below shows that the hidden box ignored the tap
    // at its centre.
    other->pressReturn();
    box->setVisible(false);
    tap({300, 300});
    EXPECT_EQ(TextBox::getActive(), nullptr);
}

TEST_F(CoreTextBoxTest, LeavingTheSceneEndsEditingWithoutCallingTheDelegate) {
    box->openKeyboard();
    // Drops the "began" entry, so an empty list afterwards proves that leaving made no call.
    delegate.calls.clear();
    // The extra reference keeps the box alive through its removal, so this half tests leaving the
    // scene alone and not destruction.
    RefPtr<TextBox> held(box);
    box->removeFromParent();
    EXPECT_EQ(TextBox::getActive(), nullptr);
    EXPECT_TRUE(delegate.calls.empty());

    // Destroyed while active: the same.
    auto loose = TextBox::create({50, 20}, nullptr);
    loose->setDelegate(&delegate);
    loose->openKeyboard();
    delegate.calls.clear();
    loose.reset();
    EXPECT_EQ(TextBox::getActive(), nullptr);
    EXPECT_TRUE(delegate.calls.empty());
}

}  // namespace
