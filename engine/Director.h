#pragma once

#include <functional>
#include <memory>

#include "RefPtr.h"
#include "Scene.h"
#include "View.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;

// Runs one scene at a time. The host owns the clock: each frame it calls mainLoop with the
// elapsed time. One frame: a scene replaced since the last frame takes over (the old one is
// released), queued input is delivered, timers run, then actions, then the scene is drawn.
class Director {
public:
    static Director* getInstance();
    // Drops the scene, timers, actions, listeners and textures: a fresh engine (tests, exit).
    // The view stays.
    static void reset();

    void setView(const RefPtr<View>& view) { view_ = view; }
    View* getView() const { return view_.get(); }
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }

    void setDisplayStats(bool on) { displayStats_ = on; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    // The first scene enters at once; later calls act as replaceScene.
    void runWithScene(const RefPtr<Scene>& scene);
    // Takes effect at the start of the next frame, without transition.
    void replaceScene(const RefPtr<Scene>& scene);
    Scene* getRunningScene() const { return running_.get(); }

    // Ends the director: the host leaves its loop and the scene is released.
    void end();
    bool isEnded() const { return ended_; }
    // What the app calls to end the process; hosts and tests may replace it.
    void setTerminateHandler(std::function<void(int status)> h) { terminate_ = std::move(h); }
    void terminateProcess(int status);

    // Frame loop on and off (app in the background).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // One frame. renderer may be null (nothing drawn). Does nothing while stopped.
    void mainLoop(float dt, Renderer* renderer);
    // Draws the running scene (white background first).
    void drawScene(Renderer& renderer);
    // Seconds until a frame has something to do: 0 while input waits, a scene is to take over
    // or an action runs; else until the next timer is due (Scheduler::kNeverDue when none is).
    // A host may skip frames, and drawing, for that long.
    double secondsUntilBusy() const;
    // The host skipped frames for this long: timers count it (see Scheduler::passIdleTime).
    void passIdleTime(double seconds);
    unsigned long getTotalFrames() const { return frames_; }
    double getTotalTime() const { return totalTime_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actions_.get(); }
    EventDispatcher* getEventDispatcher() const { return dispatcher_.get(); }

private:
    Director();
    ~Director();
    void swapScene();

    RefPtr<View> view_;
    RefPtr<Scene> running_, next_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::function<void(int)> terminate_;
    double interval_ = 1.0 / 60;
    double totalTime_ = 0;
    unsigned long frames_ = 0;
    bool displayStats_ = false, ended_ = false, animating_ = true;
};

}  // namespace eng
