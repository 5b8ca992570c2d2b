/*
 * Turns SDL events into the engine's touches, gestures, zooms, scrolls, key presses and typed
 * text. handle sorts the events; pointer input is queued at the Director's event dispatcher, keys
 * go through keys_, and text goes straight into the active text box. Mouse and touch screen share
 * one virtual finger, so mouseDown_ and finger_ are never both set, and whichever began a touch
 * must end it. syncTextInput has to run after events or script steps that may open or close a text
 * box, so that SDL's text input follows.
 */
#include "hosts/DesktopInput.h"

#include <cmath>
#include <utility>

#include "engine/Director.h"
#include "engine/TextBox.h"
#include "hosts/InputBar.h"
#include "hosts/KeyRouter.h"
#include "hosts/WheelScroll.h"

namespace {

bool isShiftKey(SDL_Keycode k) {
    return k == SDLK_LSHIFT || k == SDLK_RSHIFT;
}

// The engine's name of a key; OTHER for a key the app has no use for.
eng::KeyCode keyCode(SDL_Keycode k) {
    using K = eng::KeyCode;
    // SDL's letter codes are consecutive, and the engine's must be as well: c is 2 past a and
    // gives A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<K>(static_cast<int>(K::A) + (k - SDLK_a));
    switch (k) {
        case SDLK_ESCAPE:
            return K::ESCAPE;
        case SDLK_AC_BACK:
            return K::BACK;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return K::ENTER;
        case SDLK_BACKSPACE:
            return K::BACKSPACE;
        case SDLK_TAB:
            return K::TAB;
        case SDLK_DELETE:
            return K::DELETE;
        case SDLK_F2:
            return K::F2;
        case SDLK_HOME:
            return K::HOME;
        case SDLK_END:
            return K::END;
        case SDLK_SPACE:
            return K::SPACE;
        case SDLK_LEFT:
            return K::LEFT;
        case SDLK_RIGHT:
            return K::RIGHT;
        case SDLK_UP:
            return K::UP;
        case SDLK_DOWN:
            return K::DOWN;
        // Plus shares a code with equals because on many layouts it is the same key with Shift, so
        // a zoom shortcut need not care which was typed.
        case SDLK_EQUALS:
        case SDLK_PLUS:
        case SDLK_KP_PLUS:
            return K::EQUALS;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return K::MINUS;
        case SDLK_0:
        case SDLK_KP_0:
            return K::DIGIT_0;
        case SDLK_1:
        case SDLK_KP_1:
            return K::DIGIT_1;
        default:
            return K::OTHER;
    }
}

// How much a pinch zooms: the factor for a change of the fingers' distance (in parts of the
// touch surface's diagonal).
constexpr float kPinchGain = 4;

// Each SDL mask covers the left and the right key. Other states, such as Caps Lock, are dropped,
// so they cannot spoil a comparison of modifiers.
unsigned modifiers(Uint16 mod) {
    unsigned m = eng::keymod::NONE;
    if (mod & KMOD_CTRL) m |= eng::keymod::CTRL;
    if (mod & KMOD_SHIFT) m |= eng::keymod::SHIFT;
    if (mod & KMOD_ALT) m |= eng::keymod::ALT;
    return m;
}

}  // namespace

// Remembers the position because a cancel comes without one; cancelTouch sends this last place.
void DesktopInput::touch(Phase phase, eng::Vec2 at) {
    lastTouch_ = at;
    eng::Director::getInstance()->getEventDispatcher()->queueTouch(phase, at);
}

void DesktopInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            // SDL also reports touches as mouse events under this id. They are skipped because the
            // finger events below already carry them, and a press would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || finger_ || mouseDown_) break;
            if (e.button.button == SDL_BUTTON_MIDDLE && e.button.clicks == 2) {
                // A double click with the middle button is Ctrl+1: the map fitted into the window.
                keys_.press(eng::KeyCode::DIGIT_1, eng::keymod::CTRL);
                // Released at once, since no key event will follow to do it.
                keys_.release(eng::KeyCode::DIGIT_1, eng::keymod::CTRL);
                break;
            }
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
            // The keyboard bar is asked before the scene, in SDL's own window coordinates. A press
            // it takes leaves mouseDown_ false, so the motion and release that follow are ignored
            // too.
            if (InputBar::press(width_, height_, e.button.x, e.button.y)) break;  // a bar button
            const eng::Vec2 at = toWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.button.button == SDL_BUTTON_RIGHT) {
                if (!eng::TextBox::getActive())
                    eng::Director::getInstance()->getEventDispatcher()->queueGesture(
                        eng::PointerGesture::SECONDARY_TAP, at);
                break;
            }
            // While a text box is open, a second click falls through and is an ordinary touch.
            // Otherwise mouseDown_ stays false, and the release of this click sends nothing.
            if (e.button.clicks == 2 && !eng::TextBox::getActive()) {
                // The first click was a tap; the second is the double click, and no touch.
                eng::Director::getInstance()->getEventDispatcher()->queueGesture(
                    eng::PointerGesture::DOUBLE_TAP, at);
                break;
            }
            mouseDown_ = true;
            touch(Phase::BEGAN, at);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            touch(Phase::MOVED, toWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // Reached for a button that began no touch, such as one the bar took or one cancelled
            // meanwhile; an end without a beginning must not be queued.
            if (!mouseDown_) break;
            mouseDown_ = false;
            touch(Phase::ENDED, toWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
            if (finger_ || mouseDown_) break;  // one finger only
            // Finger positions run from 0 to 1 across the window, so they are scaled by its size:
            // 0.5 in a window 800 wide is 400.
            if (InputBar::press(width_, height_, e.tfinger.x * width_, e.tfinger.y * height_)) break;
            // Later motion and release are matched against this id, so a second finger can neither
            // move nor end the touch.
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
            // A flipped wheel reports its amounts with the opposite sign, so both are turned back
            // before use.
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
                // The exponential keeps the factor above 0 and makes equal moves cancel out: a
                // change of 0.1 gives exp(0.4), about 1.49, and -0.1 gives about 0.67, whose
                // product is 1.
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
            // Committed text replaces the composition, so the preview goes even when no text box
            // is there to take the text.
            composition_.clear();
            if (eng::TextBox* box = eng::TextBox::getActive()) box->insertText(e.text.text);
            break;
        case SDL_TEXTEDITING:
            // Text still being composed is kept apart from the box's own; the host draws it in the
            // keyboard bar.
            composition_ = e.edit.text;
            break;
        default:
            break;
    }
}

void DesktopInput::keyDown(const SDL_KeyboardEvent& k) {
    const SDL_Keycode key = k.keysym.sym;
    // Handled before the composition test below, so the dispatcher learns of Shift even while the
    // input method is at work.
    if (isShiftKey(key)) {
        // Queued with the touches, so a drop sees Shift as it was when the button came up.
        if (!k.repeat) eng::Director::getInstance()->getEventDispatcher()->queueShift(true);
        return;
    }
    // While the input method composes, its keys are its own.
    if (eng::TextBox::getActive() && !composition_.empty()) return;
    const eng::KeyCode code = keyCode(key);
    if (code == eng::KeyCode::OTHER) return;
    if (eng::TextBox::getActive()) composition_.clear();
    keys_.press(code, modifiers(k.keysym.mod), k.repeat != 0);
}

// Releases are not held back during composition, so a key pressed before it began still gets its
// release.
void DesktopInput::keyUp(const SDL_KeyboardEvent& k) {
    if (isShiftKey(k.keysym.sym)) {
        eng::Director::getInstance()->getEventDispatcher()->queueShift(false);
        return;
    }
    const eng::KeyCode code = keyCode(k.keysym.sym);
    if (code != eng::KeyCode::OTHER) keys_.release(code, modifiers(k.keysym.mod));
}

void DesktopInput::syncTextInput() {
    const bool want = eng::TextBox::getActive() != nullptr;
    // SDL is told only when a text box appears or goes away, which makes a call in each frame
    // cheap.
    if (want == textInput_) return;
    textInput_ = want;
    composition_.clear();
    if (want) {
        const int bar = InputBar::heightFor(height_, InputBar::extrasWanted());
        // The strip at the bottom of the window, where the bar is drawn, tells the input method
        // where typing happens: with height 600 and a bar of 40 it starts at 560.
        SDL_Rect area{0, height_ - bar, width_, bar};
        SDL_SetTextInputRect(&area);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void DesktopInput::cancelTouch() {
    // Without a touch in progress there is nothing to cancel, and lastTouch_ would be an old
    // position.
    if (!mouseDown_ && !finger_) return;
    // Both are cleared, so a release that arrives after the cancel is ignored instead of ending
    // the touch a second time.
    mouseDown_ = false;
    finger_.reset();
    eng::Director::getInstance()->getEventDispatcher()->queueTouch(Phase::CANCELLED, lastTouch_);
}
