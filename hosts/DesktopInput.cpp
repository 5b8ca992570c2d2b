#include "hosts/DesktopInput.h"

#include <cmath>
#include <utility>

#include "engine/Director.h"
#include "engine/TextBox.h"
#include "hosts/InputBar.h"
#include "hosts/WheelScroll.h"

namespace {

bool isBackKey(SDL_Keycode k) {
    return k == SDLK_ESCAPE || k == SDLK_AC_BACK;
}

bool isShiftKey(SDL_Keycode k) {
    return k == SDLK_LSHIFT || k == SDLK_RSHIFT;
}

// The keys that act on the map outside a text box; OTHER for any other.
eng::KeyCode shortcutCode(SDL_Keycode k) {
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return eng::KeyCode::ENTER;
        case SDLK_BACKSPACE:
            return eng::KeyCode::BACKSPACE;
        case SDLK_TAB:
            return eng::KeyCode::TAB;
        case SDLK_DELETE:
            return eng::KeyCode::DELETE;
        case SDLK_F2:
            return eng::KeyCode::F2;
        case SDLK_HOME:
            return eng::KeyCode::HOME;
        case SDLK_LEFT:
            return eng::KeyCode::LEFT;
        case SDLK_RIGHT:
            return eng::KeyCode::RIGHT;
        case SDLK_UP:
            return eng::KeyCode::UP;
        case SDLK_DOWN:
            return eng::KeyCode::DOWN;
        default:
            return eng::KeyCode::OTHER;
    }
}

// Ctrl with these keys zooms; OTHER for any other.
eng::KeyCode zoomCode(SDL_Keycode k) {
    switch (k) {
        case SDLK_EQUALS:
        case SDLK_PLUS:
        case SDLK_KP_PLUS:
            return eng::KeyCode::ZOOM_IN;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return eng::KeyCode::ZOOM_OUT;
        case SDLK_0:
        case SDLK_KP_0:
            return eng::KeyCode::ZOOM_RESET;
        case SDLK_1:
        case SDLK_KP_1:
            return eng::KeyCode::ZOOM_FIT;
        default:
            return eng::KeyCode::OTHER;
    }
}

eng::KeyCode keyCode(const SDL_Keysym& k) {
    const eng::KeyCode zoom = (k.mod & KMOD_CTRL) ? zoomCode(k.sym) : eng::KeyCode::OTHER;
    return zoom != eng::KeyCode::OTHER ? zoom : shortcutCode(k.sym);
}

// How much a pinch zooms: the factor for a change of the fingers' distance (in parts of the
// touch surface's diagonal).
constexpr float kPinchGain = 4;

bool repeats(eng::KeyCode code) {
    return code == eng::KeyCode::LEFT || code == eng::KeyCode::RIGHT || code == eng::KeyCode::UP ||
           code == eng::KeyCode::DOWN;
}

}  // namespace

void DesktopInput::touch(Phase phase, eng::Vec2 at) {
    lastTouch_ = at;
    eng::Director::getInstance()->getEventDispatcher()->queueTouch(phase, at);
}

void DesktopInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_MIDDLE &&
                e.button.clicks == 2) {
                // A double click with the middle button fits the map into the window.
                eng::Director::getInstance()->getEventDispatcher()->queueKey(eng::KeyCode::ZOOM_FIT, true);
                eng::Director::getInstance()->getEventDispatcher()->queueKey(eng::KeyCode::ZOOM_FIT, false);
                break;
            }
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) break;
            if (InputBar::press(width_, height_, e.button.x, e.button.y)) break;  // a bar button
            mouseDown_ = true;
            touch(Phase::BEGAN, toWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            touch(Phase::MOVED, toWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            touch(Phase::ENDED, toWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
            if (finger_ || mouseDown_) break;  // one finger only
            if (InputBar::press(width_, height_, e.tfinger.x * width_, e.tfinger.y * height_)) break;
            finger_ = e.tfinger.fingerId;
            touch(Phase::BEGAN, toWindow(e.tfinger.x * width_, e.tfinger.y * height_));
            break;
        case SDL_FINGERMOTION:
            if (!finger_ || *finger_ != e.tfinger.fingerId) break;
            touch(Phase::MOVED, toWindow(e.tfinger.x * width_, e.tfinger.y * height_));
            break;
        case SDL_FINGERUP:
            if (!finger_ || *finger_ != e.tfinger.fingerId) break;
            finger_.reset();
            touch(Phase::ENDED, toWindow(e.tfinger.x * width_, e.tfinger.y * height_));
            break;
        case SDL_MOUSEWHEEL: {
            float x = e.wheel.preciseX, y = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                x = -x;
                y = -y;
            }
            if (SDL_GetModState() & KMOD_CTRL) {
                // With Ctrl the wheel zooms around the pointer.
                if (y != 0) {
                    eng::Director::getInstance()->getEventDispatcher()->queueZoom(
                        toWindow(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)),
                        wheel_scroll::zoomFactor(y));
                }
                break;
            }
            // With Shift held an upright wheel scrolls sideways, as in most desktop programs.
            if ((SDL_GetModState() & KMOD_SHIFT) && x == 0) std::swap(x, y);
            if (x != 0 || y != 0) {
                eng::Director::getInstance()->getEventDispatcher()->queueScroll(
                    wheel_scroll::contentDelta(x, y));
            }
            break;
        }
        case SDL_MULTIGESTURE:
            // A pinch zooms around the fingers' centre.
            if (e.mgesture.numFingers == 2 && e.mgesture.dDist != 0) {
                eng::Director::getInstance()->getEventDispatcher()->queueZoom(
                    toWindow(e.mgesture.x * width_, e.mgesture.y * height_),
                    std::exp(e.mgesture.dDist * kPinchGain));
            }
            break;
        case SDL_KEYDOWN:
            keyDown(e.key);
            break;
        case SDL_KEYUP:
            keyUp(e.key);
            break;
        case SDL_TEXTINPUT:
            composition_.clear();
            if (eng::TextBox* box = eng::TextBox::getActive()) box->insertText(e.text.text);
            break;
        case SDL_TEXTEDITING:
            composition_ = e.edit.text;
            break;
        default:
            break;
    }
}

void DesktopInput::keyDown(const SDL_KeyboardEvent& k) {
    const SDL_Keycode key = k.keysym.sym;
    if (isShiftKey(key)) {
        // Queued with the touches, so a drop sees Shift as it was when the button came up.
        if (!k.repeat) eng::Director::getInstance()->getEventDispatcher()->queueShift(true);
        return;
    }
    if (eng::TextBox* box = eng::TextBox::getActive()) {
        // While typing the keys belong to the box; none reaches the key listeners.
        if (key == SDLK_BACKSPACE) {
            if (composition_.empty()) box->deleteBackward();
        } else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && !k.repeat) {
            composition_.clear();
            box->pressReturn();
        } else if (isBackKey(key) && !k.repeat) {
            composition_.clear();
            box->cancelEditing();
        }
        return;
    }
    if (isBackKey(key) && !k.repeat && !backDown_) {
        backDown_ = true;
        eng::Director::getInstance()->getEventDispatcher()->queueKey(eng::KeyCode::BACK, true);
        return;
    }
    // Arrows repeat while held; the other shortcuts act once per press.
    const eng::KeyCode code = keyCode(k.keysym);
    if (code != eng::KeyCode::OTHER && (!k.repeat || repeats(code))) {
        eng::Director::getInstance()->getEventDispatcher()->queueKey(code, true);
    }
}

void DesktopInput::keyUp(const SDL_KeyboardEvent& k) {
    if (isShiftKey(k.keysym.sym)) {
        eng::Director::getInstance()->getEventDispatcher()->queueShift(false);
        return;
    }
    if (isBackKey(k.keysym.sym) && backDown_) {
        backDown_ = false;
        eng::Director::getInstance()->getEventDispatcher()->queueKey(eng::KeyCode::BACK, false);
        return;
    }
    // A key that went down in a text box comes up outside it: it is not a shortcut then.
    const eng::KeyCode code = keyCode(k.keysym);
    if (code != eng::KeyCode::OTHER && !eng::TextBox::getActive()) {
        eng::Director::getInstance()->getEventDispatcher()->queueKey(code, false);
    }
}

void DesktopInput::syncTextInput() {
    const bool want = eng::TextBox::getActive() != nullptr;
    if (want == textInput_) return;
    textInput_ = want;
    composition_.clear();
    if (want) {
        const int bar = InputBar::heightFor(height_, InputBar::extrasWanted());
        SDL_Rect area{0, height_ - bar, width_, bar};
        SDL_SetTextInputRect(&area);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void DesktopInput::cancelTouch() {
    if (!mouseDown_ && !finger_) return;
    mouseDown_ = false;
    finger_.reset();
    eng::Director::getInstance()->getEventDispatcher()->queueTouch(Phase::CANCELLED, lastTouch_);
}
