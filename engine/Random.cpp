#include "Random.h"

#include <random>

namespace eng {

namespace {
std::mt19937& engine() {
    static std::mt19937 e(1);
    return e;
}
}  // namespace

void Random::seed(uint32_t s) { engine().seed(s); }

uint32_t Random::next() { return engine()() & 0x7fffffffu; }

int Random::below(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(next() % static_cast<uint32_t>(n));
}

float Random::uniform(float lo, float hi) {
    const double u = next() / 2147483648.0;
    return static_cast<float>(lo + (hi - lo) * u);
}

}  // namespace eng
