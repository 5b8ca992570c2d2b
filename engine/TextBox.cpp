#include "TextBox.h"

#include "Director.h"
#include "EventDispatcher.h"
#include "EventListenerTouchOneByOne.h"
#include "Label.h"
#include "Scale9Sprite.h"

namespace eng {

TextBox* TextBox::active_ = nullptr;

TextBox::TextBox() { setAnchorPoint({0.5f, 0.5f}); }

TextBox::~TextBox() {
    if (active_ == this) active_ = nullptr;
}

RefPtr<TextBox> TextBox::create(Size size, const RefPtr<Scale9Sprite>& background) {
    auto box = makeRef<TextBox>();
    box->setContentSize(size);
    if (background) {
        box->background_ = box->addChild(background);
        background->setContentSize(size);
        background->setAnchorPoint({0.5f, 0.5f});
        background->setPosition(size.width / 2, size.height / 2);
    }
    box->label_ = box->addChild(Label::createWithSystemFont("", "Arial", size.height * 0.6f,
                                                            {size.width - 8, size.height}, TextHAlignment::LEFT,
                                                            TextVAlignment::CENTER),
                                1);
    box->label_->setPosition(size.width / 2, size.height / 2);
    box->refreshLabel();
    return box;
}

void TextBox::refreshLabel() {
    if (!label_) return;
    const bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : text_);
    label_->setColor(empty ? placeholderColor_ : fontColor_);
}

void TextBox::setText(const std::string& text) {
    text_ = text;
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
    if (active_) active_->pressReturn();
    active_ = this;
    textAtBegin_ = text_;
    RefPtr<TextBox> keep(this);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

namespace {
bool startsSentence(const std::string& t) {
    if (t.empty()) return true;
    const size_t n = t.size();
    return n >= 2 && t[n - 1] == ' ' && (t[n - 2] == '.' || t[n - 2] == '!' || t[n - 2] == '?');
}
}  // namespace

void TextBox::insertText(const std::string& utf8) {
    if (utf8.empty()) return;
    std::string add = utf8;
    if (inputMode_ == InputMode::SINGLE_LINE) std::erase_if(add, [](char c) { return c == '\n' || c == '\r'; });
    if (add.empty()) return;
    if (inputFlag_ == InputFlag::INITIAL_CAPS_SENTENCE && startsSentence(text_) && add[0] >= 'a' && add[0] <= 'z')
        add[0] = static_cast<char>(add[0] - 'a' + 'A');
    text_ += add;
    refreshLabel();
    RefPtr<TextBox> keep(this);
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void TextBox::deleteBackward() {
    if (text_.empty()) return;
    size_t n = text_.size() - 1;
    // Step back over UTF-8 continuation bytes to the start of the last character.
    while (n > 0 && (static_cast<unsigned char>(text_[n]) & 0xC0) == 0x80) --n;
    text_.erase(n);
    refreshLabel();
    RefPtr<TextBox> keep(this);
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void TextBox::pressReturn() {
    if (active_ != this) return;
    active_ = nullptr;
    RefPtr<TextBox> keep(this);
    if (delegate_) delegate_->editBoxReturn(this);
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void TextBox::cancelEditing() {
    if (active_ != this) return;
    RefPtr<TextBox> keep(this);
    text_ = textAtBegin_;
    refreshLabel();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
    pressReturn();
}

void TextBox::onEnter() {
    Node::onEnter();
    if (listener_) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        for (const Node* n = this; n; n = n->getParent())
            if (!n->isVisible()) return false;
        const Vec2 p = convertToNodeSpace(t->getLocation());
        const Size s = getContentSize();
        return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
    };
    listener_->onTouchEnded = [this](Touch* t, Event*) {
        const Vec2 p = convertToNodeSpace(t->getLocation());
        const Size s = getContentSize();
        if (p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height) openKeyboard();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void TextBox::onExit() {
    if (active_ == this) active_ = nullptr;
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
        listener_.reset();
    }
    Node::onExit();
}

}  // namespace eng
