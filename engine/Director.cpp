#include "Director.h"

#include <cstdlib>

#include "ActionManager.h"
#include "EventDispatcher.h"
#include "Renderer.h"
#include "Scheduler.h"
#include "TextureCache.h"

namespace eng {

namespace {
constexpr double kDefaultInterval = 1.0 / 60;
constexpr Color4B kBackground{255, 255, 255, 255};

// Takes a scene out of the running state and stops its timers and actions.
void retire(Scene* scene) {
    if (!scene) return;
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
}
}  // namespace

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      dispatcher_(std::make_unique<EventDispatcher>()) {}

Director::~Director() = default;

// Never destroyed: node destructors that run during process exit still reach it.
Director* Director::getInstance() {
    static Director* instance = new Director();
    return instance;
}

void Director::reset() {
    Director* d = getInstance();
    RefPtr<Scene> running = std::move(d->running_);
    RefPtr<Scene> next = std::move(d->next_);
    retire(running.get());
    running.reset();
    next.reset();
    // Fresh services; the old ones go after the new ones are in place, so destructors that
    // run while they are dropped talk to the new ones.
    std::unique_ptr<Scheduler> oldScheduler = std::exchange(d->scheduler_, std::make_unique<Scheduler>());
    std::unique_ptr<ActionManager> oldActions = std::exchange(d->actions_, std::make_unique<ActionManager>());
    std::unique_ptr<EventDispatcher> oldDispatcher =
        std::exchange(d->dispatcher_, std::make_unique<EventDispatcher>());
    oldScheduler.reset();
    oldActions.reset();
    oldDispatcher.reset();
    TextureCache::getInstance()->removeAllTextures();
    d->terminate_ = nullptr;
    d->interval_ = kDefaultInterval;
    d->totalTime_ = 0;
    d->frames_ = 0;
    d->displayStats_ = false;
    d->ended_ = false;
    d->animating_ = true;
}

Size Director::getWinSize() const {
    return view_ ? view_->getFrameSize() : Size();
}

void Director::runWithScene(const RefPtr<Scene>& scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    running_->onEnter();
}

void Director::replaceScene(const RefPtr<Scene>& scene) {
    if (!scene) return;
    next_ = scene;
}

void Director::end() {
    ended_ = true;
}

void Director::terminateProcess(int status) {
    if (terminate_) {
        terminate_(status);
    } else {
        std::exit(status);
    }
}

void Director::swapScene() {
    if (!next_) return;
    RefPtr<Scene> old = std::move(running_);
    running_ = std::move(next_);
    if (old == running_) return;
    retire(old.get());
    running_->onEnter();
    old.reset();  // the old scene and everything it alone holds go now
}

void Director::mainLoop(float dt, Renderer* renderer) {
    if (ended_) {
        // Released here rather than inside end(), which may be called from the scene's callbacks.
        RefPtr<Scene> running = std::move(running_);
        next_.reset();
        retire(running.get());
        return;
    }
    if (!animating_) return;
    swapScene();
    dispatcher_->deliverQueued();
    scheduler_->update(dt);
    actions_->update(dt);
    ++frames_;
    totalTime_ += dt;
    if (renderer) drawScene(*renderer);
}

void Director::drawScene(Renderer& renderer) {
    renderer.clear(kBackground);
    if (running_) running_->visit(renderer, Affine::identity());
}

double Director::secondsUntilBusy() const {
    if (ended_ || next_ || dispatcher_->hasQueued() || actions_->hasRunningActions()) return 0;
    return scheduler_->secondsUntilDue();
}

void Director::passIdleTime(double seconds) {
    scheduler_->passIdleTime(seconds);
}

}  // namespace eng
