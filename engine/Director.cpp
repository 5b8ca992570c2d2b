#include "Director.h"

#include <cstdlib>

#include "ActionManager.h"
#include "EventDispatcher.h"
#include "Renderer.h"
#include "Scheduler.h"
#include "TextureCache.h"

namespace eng {

Director* Director::getInstance() {
    // Never destroyed: nodes may still reach it while the process ends.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      dispatcher_(std::make_unique<EventDispatcher>()) {}

Director::~Director() = default;

void Director::reset() {
    Director* d = getInstance();
    RefPtr<Scene> old = std::move(d->running_);
    RefPtr<Scene> pending = std::move(d->next_);
    d->running_.reset();
    d->next_.reset();
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    old.reset();
    pending.reset();
    d->scheduler_->unscheduleAll();
    d->actions_->removeAllActions();
    d->dispatcher_->removeAllEventListeners();
    TextureCache::getInstance()->removeAllTextures();
    d->ended_ = false;
    d->animating_ = true;
    d->frames_ = 0;
    d->totalTime_ = 0;
    d->interval_ = 1.0 / 60;
    d->terminate_ = nullptr;
}

Size Director::getWinSize() const { return view_ ? view_->getFrameSize() : Size(); }

void Director::runWithScene(const RefPtr<Scene>& scene) {
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    if (running_) running_->onEnter();
}

void Director::replaceScene(const RefPtr<Scene>& scene) {
    if (!running_) {
        runWithScene(scene);
        return;
    }
    next_ = scene;
}

void Director::swapScene() {
    if (!next_) return;
    RefPtr<Scene> old = std::move(running_);
    running_ = std::move(next_);
    next_.reset();
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
        old.reset();
    }
    if (running_) running_->onEnter();
}

void Director::end() {
    ended_ = true;
}

void Director::terminateProcess(int status) {
    if (terminate_)
        terminate_(status);
    else
        std::exit(status);
}

void Director::mainLoop(float dt, Renderer* renderer) {
    if (!animating_ || ended_) return;
    swapScene();
    dispatcher_->deliverQueued();
    scheduler_->update(dt);
    actions_->update(dt);
    ++frames_;
    totalTime_ += dt;
    if (renderer) drawScene(*renderer);
}

void Director::drawScene(Renderer& renderer) {
    renderer.clear({255, 255, 255, 255});
    if (running_) running_->visit(renderer, Affine::identity());
}

}  // namespace eng
