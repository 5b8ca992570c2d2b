/*
 * Sends each key press to one of three places: the end of the app, the open text box, or the queue
 * for key listeners. The tests run in that order, so quitting works during editing as well. Queued
 * presses are remembered in queued_, and release() passes on only the keys found there.
 */
#include "hosts/KeyRouter.h"

#include "engine/Clipboard.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/TextBox.h"

namespace {
eng::EventDispatcher* dispatcher() {
    return eng::Director::getInstance()->getEventDispatcher();
}
}  // namespace

bool KeyRouter::repeats(eng::KeyCode code) {
    using K = eng::KeyCode;
    return code == K::LEFT || code == K::RIGHT || code == K::UP || code == K::DOWN;
}

void KeyRouter::press(eng::KeyCode code, unsigned mods, bool repeat) {
    if (isQuit(code, mods)) {
        // As closing the window: every edit is already stored.
        if (!repeat) eng::Director::getInstance()->end();
        return;
    }
    if (eng::TextBox* box = eng::TextBox::getActive()) {
        // Undo and redo do not return here: they close the box first and then go on to the queue
        // below.
        if (!isUndoOrRedo(code, mods)) {
            edit(*box, code, mods, repeat);
            return;
        }
        // Holding the keys must not end an edit that was opened after they went down.
        if (repeat) return;
        box->cancelEditing();
    }
    if (repeat && !repeats(code)) return;
    dispatcher()->queueKey(code, true, mods);
    // A set holds a key once however often it repeats, so one release clears it.
    queued_.insert(code);
}

void KeyRouter::release(eng::KeyCode code, unsigned mods) {
    // A key that went down in a text box comes up outside it: it is not a shortcut then.
    if (queued_.erase(code) == 0) return;
    dispatcher()->queueKey(code, false, mods);
}

void KeyRouter::edit(eng::TextBox& box, eng::KeyCode code, unsigned mods, bool repeat) {
    using K = eng::KeyCode;
    using Step = eng::TextCaret::Step;
    // Keeps the box alive until the edit returns, even if ending the editing drops other
    // references. Caret moves and deletions also act on repeats.
    eng::RefPtr<eng::TextBox> keep(&box);
    const bool ctrl = (mods & eng::keymod::CTRL) != 0, shift = (mods & eng::keymod::SHIFT) != 0;
    switch (code) {
        case K::ENTER:
            if (!repeat) box.pressReturn();
            return;
        case K::ESCAPE:
        case K::BACK:
            if (!repeat) box.cancelEditing();
            return;
        case K::LEFT:
            box.moveCaret(ctrl ? Step::WORD_LEFT : Step::LEFT, shift);
            return;
        case K::RIGHT:
            box.moveCaret(ctrl ? Step::WORD_RIGHT : Step::RIGHT, shift);
            return;
        case K::HOME:
        case K::UP:
            box.moveCaret(Step::HOME, shift);
            return;
        case K::END:
        case K::DOWN:
            box.moveCaret(Step::END, shift);
            return;
        case K::BACKSPACE:
            box.deleteBackward();
            return;
        case K::DELETE:
            box.deleteForward();
            return;
        default:
            break;
    }
    // Plain letters do nothing here, and the Ctrl commands run once per press.
    if (!ctrl || repeat) return;
    if (code == K::A) {
        box.selectAll();
    } else if ((code == K::C || code == K::X) && box.hasSelection()) {
        // Copying comes before the deletion, which would take the selected text away. With nothing
        // selected the clipboard is left as it was.
        eng::Clipboard::setText(box.getSelectedText());
        if (code == K::X) box.deleteBackward();
    } else if (code == K::V) {
        const std::string text = eng::Clipboard::getText();
        if (!text.empty()) box.insertText(text);
    }
}
