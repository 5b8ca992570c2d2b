#pragma once

#include <algorithm>
#include <string>

#include "Node.h"
#include "TextCaret.h"

namespace eng {

class EventListenerTouchOneByOne;
class Label;
class Scale9Sprite;
class TextBox;

class TextBoxDelegate {
public:
    virtual ~TextBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(TextBox*) {}
    virtual void editBoxTextChanged(TextBox*, const std::string& text) { (void)text; }
    virtual void editBoxReturn(TextBox*) = 0;
    virtual void editBoxEditingDidEnd(TextBox*) {}
};

// A single-line edit box. Opening it (a tap on the box, or openKeyboard, which simulates that
// tap) makes it the active box: the host then shows its keyboard and feeds typed text here.
// Only one box is active at a time.
class TextBox : public Node {
public:
    enum class ReturnType { DEFAULT, DONE, SEARCH };
    enum class InputFlag { NONE, INITIAL_CAPS_SENTENCE };
    enum class InputMode { ANY, SINGLE_LINE };

    TextBox();
    ~TextBox() override;
    static RefPtr<TextBox> create(Size size, const RefPtr<Scale9Sprite>& background);

    void setDelegate(TextBoxDelegate* d) { delegate_ = d; }
    TextBoxDelegate* getDelegate() const { return delegate_; }
    // Does not call the delegate. The caret goes to the end, with nothing selected.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& p);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setFont(const std::string& name, float size);
    void setFontColor(Color3B c);
    void setPlaceholderFontColor(Color3B c);
    void setReturnType(ReturnType r) { returnType_ = r; }
    void setInputFlag(InputFlag f) { inputFlag_ = f; }
    void setInputMode(InputMode m) { inputMode_ = m; }
    ReturnType getReturnType() const { return returnType_; }
    void setOpacity(uint8_t o) override;

    // Raises the keyboard: becomes the active box, calls editing-began.
    void openKeyboard();
    bool isEditing() const { return active_ == this; }
    static TextBox* getActive() { return active_; }
    // Hosts whose keyboard has its own shift key (the desktop) turn the sentence capitals off.
    static void setHardwareKeyboard(bool hardware) { hardwareKeyboard_ = hardware; }

    // Host keyboard input for the active box. Each change calls text-changed.
    // Text goes in at the caret, in place of the selection. With INITIAL_CAPS_SENTENCE a
    // lower-case letter at the start of a sentence is capitalised, as an on-screen keyboard
    // does; with a hardware keyboard the text stays as typed.
    void insertText(const std::string& utf8);
    // Removes the selection, else the UTF-8 character before the caret.
    void deleteBackward();
    // Removes the selection, else the UTF-8 character after the caret.
    void deleteForward();

    // The caret and the selection: byte offsets at character starts. The selection runs between
    // the anchor and the caret; empty when they meet.
    size_t getCaret() const { return caret_; }
    size_t getSelectionStart() const { return std::min(anchor_, caret_); }
    size_t getSelectionEnd() const { return std::max(anchor_, caret_); }
    bool hasSelection() const { return anchor_ != caret_; }
    std::string getSelectedText() const;
    // Moves the caret one step; extend keeps the anchor (Shift), else the selection collapses.
    void moveCaret(TextCaret::Step step, bool extend);
    void selectAll();
    // Done key: return, then editing-ended; the box is no longer active.
    void pressReturn();
    // Cancel: the text the box had when editing began is put back (with text-changed), then
    // as the done key.
    void cancelEditing();

    void onEnter() override;
    void onExit() override;

private:
    void refreshLabel();
    bool hitTest(Vec2 worldPoint) const;
    TextBoxDelegate* delegate_ = nullptr;
    // Replaces the selection with add (may be empty) and tells the delegate.
    void replaceSelection(const std::string& add);
    std::string text_, placeholder_, textAtBegin_;
    size_t caret_ = 0, anchor_ = 0;
    Scale9Sprite* background_ = nullptr;  // child
    Label* label_ = nullptr;              // child
    RefPtr<EventListenerTouchOneByOne> listener_;
    Color3B fontColor_ = Color3B::black(), placeholderColor_{166, 166, 166};
    ReturnType returnType_ = ReturnType::DEFAULT;
    InputFlag inputFlag_ = InputFlag::NONE;
    InputMode inputMode_ = InputMode::SINGLE_LINE;
    static TextBox* active_;
    static inline bool hardwareKeyboard_ = false;
};

}  // namespace eng
