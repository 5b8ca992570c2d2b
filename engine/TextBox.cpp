/*
 * Turns taps and host keyboard input into edits of one string, shown through a child label. A
 * touch released on the box reaches openKeyboard, which claims the shared active_ pointer; typed
 * text and deletions then pass through replaceSelection, the step that changes the string,
 * collapses the caret, redraws and tells the delegate. pressReturn and cancelEditing end the
 * session with callbacks, while onExit and the destructor end it silently. Callbacks may remove
 * the box or its delegate, so references to both are held around them.
 */
#include "TextBox.h"

#include "Director.h"
#include "EventDispatcher.h"
#include "EventListenerTouchOneByOne.h"
#include "Label.h"
#include "Scale9Sprite.h"

namespace eng {

namespace {
constexpr const char* kDefaultFont = "Arial";
constexpr float kDefaultFontShare = 0.6f;  // of the box height
constexpr float kTextInset = 4;            // between the box edge and the text, each side

// A lower-case letter typed here starts a sentence: at the very start or after ". ", "! ", "? ".
bool atSentenceStart(const std::string& t) {
    if (t.empty()) return true;
    const size_t n = t.size();
    // With "Hi. " before the letter, the last byte is a space and the one before it a full stop,
    // so this is true; "Hi." without the space gives false.
    return n >= 2 && t[n - 1] == ' ' && (t[n - 2] == '.' || t[n - 2] == '!' || t[n - 2] == '?');
}

// The delegate is often a node that a callback may remove; keep it alive through the call.
RefPtr<Ref> holdDelegate(TextBoxDelegate* d) {
    // The cast gives null for a delegate that is not a Ref, and then nothing is held: such a
    // delegate must outlive the call by other means.
    return RefPtr<Ref>(dynamic_cast<Ref*>(d));
}
}  // namespace

TextBox* TextBox::active_ = nullptr;

TextBox::TextBox() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

// Leaving without a delegate call: the delegate may be going too.
TextBox::~TextBox() {
    if (active_ == this) active_ = nullptr;
}

RefPtr<TextBox> TextBox::create(Size size, const RefPtr<Scale9Sprite>& background) {
    auto box = makeRef<TextBox>();
    box->setContentSize(size);
    if (background) {
        box->background_ = box->addChild(background);
        background->setContentSize(size);
        background->setAnchorPoint(Vec2(0.5f, 0.5f));
        background->setPosition(size.width / 2, size.height / 2);
    }
    // A box 200 wide and 40 high gets a 24 high font and a text area 192 wide. The max keeps a box
    // narrower than 8 from asking for a negative width.
    box->label_ = box->addChild(
        Label::createWithSystemFont("", kDefaultFont, size.height * kDefaultFontShare,
                                    Size(std::max(0.f, size.width - 2 * kTextInset), size.height),
                                    TextHAlignment::LEFT, TextVAlignment::CENTER),
        1);
    box->label_->setPosition(size.width / 2, size.height / 2);
    box->refreshLabel();
    return box;
}

void TextBox::refreshLabel() {
    // Only create adds the label, so a box built directly has none.
    if (!label_) return;
    const bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : text_);
    label_->setColor(empty ? placeholderColor_ : fontColor_);
}

void TextBox::setText(const std::string& text) {
    text_ = text;
    caret_ = anchor_ = text_.size();
    refreshLabel();
}

void TextBox::setPlaceHolder(const std::string& p) {
    placeholder_ = p;
    refreshLabel();
}

void TextBox::setFont(const std::string& name, float size) {
    if (!label_) return;
    label_->setSystemFontName(name);
    label_->setSystemFontSize(size);
}

void TextBox::setFontColor(Color3B c) {
    fontColor_ = c;
    refreshLabel();
}

void TextBox::setPlaceholderFontColor(Color3B c) {
    placeholderColor_ = c;
    refreshLabel();
}

void TextBox::setOpacity(uint8_t o) {
    Node::setOpacity(o);
    if (background_) background_->setOpacity(o);
    if (label_) label_->setOpacity(o);
}

void TextBox::openKeyboard() {
    if (active_ == this) return;
    RefPtr<TextBox> keep(this);
    // This runs while the other box is still active and finishes its callbacks before this one
    // takes over; they may drop this box, hence the reference above.
    if (active_) active_->pressReturn();  // one keyboard: the other box is done first
    active_ = this;
    // Saved for cancelEditing, so it must be taken before the delegate can change the text.
    textAtBegin_ = text_;
    caret_ = anchor_ = text_.size();
    RefPtr<Ref> keepDelegate = holdDelegate(delegate_);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void TextBox::insertText(const std::string& utf8) {
    std::string add;
    add.reserve(utf8.size());
    // The selection is about to be replaced, so only the text in front of it decides whether a
    // sentence starts. Adding what was accepted so far lets one insert hold several sentences:
    // "hi. yes" typed into an empty box becomes "Hi. Yes".
    const std::string before = text_.substr(0, getSelectionStart());
    for (char c : utf8) {
        if (inputMode_ == InputMode::SINGLE_LINE && (c == '\n' || c == '\r')) continue;
        if (inputFlag_ == InputFlag::INITIAL_CAPS_SENTENCE && !hardwareKeyboard_ && c >= 'a' && c <= 'z' &&
            atSentenceStart(before + add)) {
            c = static_cast<char>(c - 'a' + 'A');
        }
        add += c;
    }
    // Input that was only line breaks leaves the selection alone and makes no callback.
    if (add.empty()) return;
    replaceSelection(add);
}

void TextBox::deleteBackward() {
    // Selects the character before the caret, then removes it like any selection. At the start of
    // the text the anchor stays on the caret, so nothing is removed and the delegate is not
    // called.
    if (!hasSelection()) anchor_ = TextCaret::previous(text_, caret_);
    if (hasSelection()) replaceSelection("");
}

void TextBox::deleteForward() {
    if (!hasSelection()) anchor_ = TextCaret::next(text_, caret_);
    if (hasSelection()) replaceSelection("");
}

void TextBox::replaceSelection(const std::string& add) {
    // Read before the text changes. With "hello", anchor 4, caret 1 and "X" to add, bytes 1 to 3
    // go, the text becomes "hXo" and the caret lands at 2.
    const size_t from = getSelectionStart();
    text_.replace(from, getSelectionEnd() - from, add);
    caret_ = anchor_ = from + add.size();
    refreshLabel();
    RefPtr<TextBox> keep(this);
    RefPtr<Ref> keepDelegate = holdDelegate(delegate_);
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

std::string TextBox::getSelectedText() const {
    return text_.substr(getSelectionStart(), getSelectionEnd() - getSelectionStart());
}

void TextBox::moveCaret(TextCaret::Step step, bool extend) {
    // Without Shift a left or right step from a selection lands on its edge.
    if (!extend && hasSelection() && (step == TextCaret::Step::LEFT || step == TextCaret::Step::RIGHT)) {
        caret_ = anchor_ = step == TextCaret::Step::LEFT ? getSelectionStart() : getSelectionEnd();
        return;
    }
    caret_ = TextCaret::step(text_, caret_, step);
    if (!extend) anchor_ = caret_;
}

void TextBox::selectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

void TextBox::pressReturn() {
    if (active_ != this) return;
    // Cleared before the callbacks, so a nested pressReturn returns at once and a callback can
    // open another box without ending this one twice.
    active_ = nullptr;
    RefPtr<TextBox> keep(this);
    RefPtr<Ref> keepDelegate = holdDelegate(delegate_);
    if (delegate_) delegate_->editBoxReturn(this);
    // Tested again because the return callback may have called setDelegate.
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void TextBox::cancelEditing() {
    if (active_ != this) return;
    RefPtr<TextBox> keep(this);
    RefPtr<Ref> keepDelegate = holdDelegate(delegate_);
    text_ = textAtBegin_;
    caret_ = anchor_ = text_.size();
    refreshLabel();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
    // If the text-changed callback already ended the editing, this does nothing.
    pressReturn();
}

bool TextBox::hitTest(Vec2 worldPoint) const {
    return getWorldBoundingBox().containsPoint(worldPoint);
}

void TextBox::onEnter() {
    Node::onEnter();
    if (listener_) return;
    listener_ = EventListenerTouchOneByOne::create();
    // Claims (and keeps from others) only a touch that lands on the shown box.
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        return isVisibleWithAncestors() && hitTest(t->getLocation());
    };
    listener_->onTouchEnded = [this](Touch* t, Event*) {
        // The release is tested again, so a finger that slides off the box before lifting does not
        // open it.
        if (isRunning() && isVisibleWithAncestors() && hitTest(t->getLocation())) openKeyboard();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

// Leaving the scene ends editing without telling the delegate.
void TextBox::onExit() {
    if (active_ == this) active_ = nullptr;
    if (listener_) {
        // The listener's callbacks capture this box by raw pointer, so it goes on exit and onEnter
        // makes a new one.
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
        listener_.reset();
    }
    Node::onExit();
}

}  // namespace eng
