#include "Sequence.h"

namespace eng {

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<FiniteTimeAction>> actions) {
    return create(std::vector<RefPtr<FiniteTimeAction>>(actions));
}

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    auto s = makeRef<Sequence>();
    s->duration_ = 0;
    for (auto& a : actions)
        if (a) {
            s->duration_ += a->getDuration();
            s->actions_.push_back(a);
        }
    return s;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

void Sequence::step(float dt) {
    firstStep_ = false;
    elapsed_ += dt;
    // Keep this sequence alive: a CallFunc inside may stop every action of the node.
    RefPtr<Sequence> keep(this);
    float left = dt;
    while (current_ < actions_.size()) {
        Node* target = target_;
        if (!target) return;  // stopped from inside
        RefPtr<FiniteTimeAction> a = actions_[current_];
        a->step(left);
        if (!target_) return;
        if (!a->isDone()) return;
        auto* interval = dynamic_cast<ActionInterval*>(a.get());
        left = interval ? interval->getOvershoot() : left;
        a->stop();
        ++current_;
        if (current_ < actions_.size()) actions_[current_]->startWithTarget(target);
        // An instant action that follows runs at once; an interval one gets the leftover time.
    }
}

bool Sequence::isDone() const { return current_ >= actions_.size(); }

void Sequence::stop() {
    if (current_ < actions_.size()) actions_[current_]->stop();
    ActionInterval::stop();
}

}  // namespace eng
