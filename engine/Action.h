#pragma once

#include "Ref.h"
#include "RefPtr.h"

namespace eng {

class Node;

// Actions change a node over time. They are stepped by the director's clock only; a finished
// action lands exactly on its end value.
class Action : public Ref {
public:
    // Called when the action starts running on target (MoveTo and ScaleTo read their start
    // values here).
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { target_ = nullptr; }
    Node* getTarget() const { return target_; }

protected:
    Node* target_ = nullptr;  // not owned
};

// An action with a duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // Applies progress t in [0, 1].
    virtual void update(float t) = 0;
    // Time by which the last step went past the end; a sequence hands it to the next action.
    virtual float getOvershoot() const { return 0; }

protected:
    float duration_ = 0;
};

// Linear in time: update(elapsed / duration), clamped to 1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return static_cast<float>(elapsed_); }
    float getOvershoot() const override;

protected:
    double elapsed_ = 0;
};

// Completes on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    float getOvershoot() const override { return overshoot_; }

protected:
    bool done_ = false;
    float overshoot_ = 0;
};

}  // namespace eng
