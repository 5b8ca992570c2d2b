#include "Sequence.h"

namespace eng {

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<FiniteTimeAction>> actions) {
    return create(std::vector<RefPtr<FiniteTimeAction>>(actions));
}

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    auto s = makeRef<Sequence>();
    for (auto& a : actions) {
        if (!a) continue;
        s->duration_ += a->getDuration();
        s->actions_.push_back(std::move(a));
    }
    return s;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    overshoot_ = 0;
    // The first action starts with the sequence (a MoveTo first reads its start now); the
    // others start when their turn comes.
    if (!actions_.empty()) {
        currentStarted_ = true;
        actions_[0]->startWithTarget(target);
    }
}

void Sequence::step(float dt) {
    float left = dt;
    while (current_ < actions_.size()) {
        // Held: a call inside may stop this sequence or the last other owner may let it go.
        RefPtr<FiniteTimeAction> a = actions_[current_];
        if (!currentStarted_) {
            currentStarted_ = true;
            a->startWithTarget(target_);
        }
        a->step(left);
        if (!target_) return;  // stopped from inside the step (a call that stops the node's actions)
        if (!a->isDone()) return;
        left = a->getOvershoot();
        a->stop();
        ++current_;
        currentStarted_ = false;
    }
    overshoot_ = left;
}

bool Sequence::isDone() const {
    return current_ >= actions_.size();
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

}  // namespace eng
