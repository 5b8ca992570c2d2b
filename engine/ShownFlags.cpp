/*
 * Packs one flag per bit into 64-bit words, held in a single inline word or, once capacity_ passes
 * 1, in a heap array.
 */
#include "ShownFlags.h"

#include <algorithm>

namespace eng {

ShownFlags::~ShownFlags() {
    if (capacity_ > 1) delete[] heap_;
}

void ShownFlags::set(size_t i, bool on) {
    const uint64_t bit = uint64_t{1} << (i % 64);
    uint64_t& w = words()[i / 64];
    w = on ? w | bit : w & ~bit;
}

void ShownFlags::push(bool on) {
    reserveWords(count_ / 64 + 1);
    ++count_;
    set(count_ - 1, on);
}

void ShownFlags::erase(size_t i) {
    uint64_t* w = words();
    const size_t first = i / 64, last = wordCount() - 1;
    const uint64_t below = (uint64_t{1} << (i % 64)) - 1;
    // Flags before i stay put while the rest move down one, each word taking the lowest bit of the
    // next. Erasing flag 1 from binary 1011 keeps the low 1 and gives 101.
    const uint64_t kept = w[first] & below;
    for (size_t k = first; k < last; ++k) w[k] = (w[k] >> 1) | (w[k + 1] << 63);
    w[last] >>= 1;
    w[first] = kept | (w[first] & ~below);
    --count_;
}

void ShownFlags::truncate(size_t n) {
    if (n >= count_) return;
    uint64_t* w = words();
    const size_t used = wordCount();
    if (n % 64 != 0) w[n / 64] &= (uint64_t{1} << (n % 64)) - 1;
    // Clears the words past the cut: n = 70 keeps six bits of word 1 and clears from word 2.
    std::fill(w + (n + 63) / 64, w + used, 0);
    count_ = static_cast<uint32_t>(n);
}

void ShownFlags::reset(size_t n) {
    if (n <= 64 && capacity_ > 1) {
        // Back in place: a layer that lets its many children go gives their memory back.
        delete[] heap_;
        capacity_ = 1;
        inline_ = 0;
    }
    reserveWords((n + 63) / 64);
    std::fill(words(), words() + capacity_, 0);
    count_ = static_cast<uint32_t>(n);
}

void ShownFlags::reserveWords(size_t n) {
    if (n <= capacity_) return;
    // At least doubling keeps repeated push() calls cheap: 1, 2, 4, 8 words.
    const size_t grown = std::max(n, size_t{capacity_} * 2);
    auto* heap = new uint64_t[grown]();
    std::copy(words(), words() + capacity_, heap);
    if (capacity_ > 1) delete[] heap_;
    heap_ = heap;
    capacity_ = static_cast<uint32_t>(grown);
}

}  // namespace eng
