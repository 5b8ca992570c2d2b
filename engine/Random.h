#pragma once

#include <cstdint>

namespace eng {

// The app's one seedable source of pseudo-random numbers (hosts seed it from --seed).
class Random {
public:
    static void seed(uint32_t s);
    // Uniform in [0, 2^31).
    static uint32_t next();
    // Uniform integer in [0, n) (0 when n <= 0).
    static int below(int n);
    // Uniform in [lo, hi).
    static float uniform(float lo, float hi);
};

}  // namespace eng
