#pragma once

#include <SDL.h>

// Real time for the desktop host's frames: the step each frame hands to the app (one frame
// at first, then the time since the previous frame began, at most maxStep so that animations do
// not jump after a stall), and the wait that keeps frames to the frame rate.
class FrameClock {
public:
    FrameClock(double frameSeconds, double maxStepSeconds);
    // Begins a frame; returns its time step.
    double beginFrame();
    // After frames were skipped (the host idled): the next step is one frame again, as the first.
    void restart() { first_ = true; }
    // Sleeps for what is left of the frame begun last.
    void waitForFrameEnd() const;
    // Seconds since the clock was made.
    double elapsed() const { return secondsSince(started_); }

private:
    static double secondsSince(Uint64 start);
    double frameSeconds_, maxStepSeconds_;
    Uint64 started_, frameStart_;
    bool first_ = true;
};
