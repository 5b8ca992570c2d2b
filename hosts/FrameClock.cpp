/*
 * Paces frames with SDL's performance counter: beginFrame stores the start that waitForFrameEnd
 * later measures from, so they are called in that order.
 */
#include "hosts/FrameClock.h"

#include <algorithm>

FrameClock::FrameClock(double frameSeconds, double maxStepSeconds)
    : frameSeconds_(frameSeconds),
      maxStepSeconds_(maxStepSeconds),
      started_(SDL_GetPerformanceCounter()),
      frameStart_(started_) {}

double FrameClock::beginFrame() {
    const Uint64 now = SDL_GetPerformanceCounter();
    // With a cap of 0.1 s, a 3 s stall yields a step of 0.1.
    const double step = first_ ? frameSeconds_ : std::min(maxStepSeconds_, secondsSince(frameStart_));
    first_ = false;
    frameStart_ = now;
    return step;
}

void FrameClock::waitForFrameEnd() const {
    const double spent = secondsSince(frameStart_);
    // The cast drops the fraction, so 11.7 ms left sleeps 11 ms; a frame already over its time
    // does not sleep.
    if (spent < frameSeconds_) SDL_Delay(static_cast<Uint32>((frameSeconds_ - spent) * 1000.0));
}

double FrameClock::secondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
