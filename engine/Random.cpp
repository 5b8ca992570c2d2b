/*
 * Draws every value from one shared Mersenne Twister, which starts from a fixed seed, so an
 * unseeded run repeats its sequence.
 */
#include "Random.h"

#include <cmath>
#include <random>

namespace eng {

namespace {
constexpr uint32_t kDefaultSeed = 1;

std::mt19937& engine() {
    static std::mt19937 e(kDefaultSeed);
    return e;
}
}  // namespace

void Random::seed(uint32_t s) {
    engine().seed(s);
}

uint32_t Random::next() {
    return engine()() >> 1;
}

int Random::below(int n) {
    if (n <= 0) return 0;
    // Scales by multiply and shift instead of modulo: next() = 2^30 with n = 10 gives 5.
    return static_cast<int>((static_cast<uint64_t>(next()) * static_cast<uint64_t>(n)) >> 31);
}

float Random::uniform(float lo, float hi) {
    if (!(hi > lo)) return lo;
    const double unit = next() / 2147483648.0;  // [0, 1)
    const float v = static_cast<float>(lo + (static_cast<double>(hi) - lo) * unit);
    // Rounding to float must not reach hi.
    return v < hi ? v : std::nextafter(hi, lo);
}

}  // namespace eng
