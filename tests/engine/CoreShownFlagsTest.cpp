// The per-child flags behind drawing: random pushes, sets, erases, truncations and resets agree
// with a plain list of flags, in place and on the heap, and flags past the end stay clear.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/ShownFlags.h"

using eng::ShownFlags;

namespace {

// Puts a packed flag list and a std::vector<bool> through the same seeded random edits and
// compares them after each one. The comparison rebuilds every 64-bit word from the plain list,
// with flag i in bit i % 64 of word i / 64. Bits past the end must therefore be zero: with 70
// flags, word 1 may use only bits 0 to 5. A fatal assertion leaves just this helper, so the caller
// has to check for one and stop.
void expectSame(const ShownFlags& flags, const std::vector<bool>& want) {
    ASSERT_EQ(flags.size(), want.size());
    ASSERT_EQ(flags.wordCount(), (want.size() + 63) / 64);
    for (size_t w = 0; w < flags.wordCount(); ++w) {
        uint64_t expected = 0;
        for (size_t b = 0; b < 64 && w * 64 + b < want.size(); ++b) {
            if (want[w * 64 + b]) expected |= uint64_t{1} << b;
        }
        ASSERT_EQ(flags.word(w), expected) << "word " << w;
    }
}

TEST(CoreShownFlagsTest, RandomEditsMatchAPlainList) {
    std::mt19937 rng(3);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    ShownFlags flags;
    std::vector<bool> want;
    for (int step = 0; step < 20000; ++step) {
        const size_t op = pick(100);
        // An empty list forces a push, so set and erase never call pick(0), where n - 1 would wrap
        // round.
        if (op < 45 || want.empty()) {
            const bool on = pick(2) == 0;
            flags.push(on);
            want.push_back(on);
        } else if (op < 75) {
            const size_t i = pick(want.size());
            const bool on = pick(2) == 0;
            flags.set(i, on);
            want[i] = on;
        } else if (op < 97) {
            const size_t i = pick(want.size());
            flags.erase(i);
            want.erase(want.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (op < 99) {
            // The + 1 lets n equal the current size, so a truncation that cuts nothing is tried
            // too.
            const size_t n = pick(want.size() + 1);
            flags.truncate(n);
            want.resize(n);
        } else {
            const size_t n = pick(want.size() + 1);
            flags.reset(n);
            want.assign(n, false);
        }
        expectSame(flags, want);
        if (HasFatalFailure()) {
            ADD_FAILURE() << "after step " << step << ", op " << op;
            return;
        }
    }
}

}  // namespace
