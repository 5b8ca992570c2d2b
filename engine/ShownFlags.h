#pragma once

#include <cstddef>
#include <cstdint>

namespace eng {

// One flag per child of a node, in the order of its children, read a word of 64 at a time. The
// first word lives in place, so a node with few children costs no extra memory read; more go on
// the heap. Flags past the count are always clear.
class ShownFlags {
public:
    ShownFlags() = default;
    ~ShownFlags();
    ShownFlags(const ShownFlags&) = delete;
    ShownFlags& operator=(const ShownFlags&) = delete;

    size_t size() const { return count_; }
    size_t wordCount() const { return (count_ + 63) / 64; }
    uint64_t word(size_t w) const { return words()[w]; }
    bool test(size_t i) const { return (words()[i / 64] >> (i % 64)) & 1; }
    void set(size_t i, bool on);
    void push(bool on);
    // Removes flag i; the later ones move down one place.
    void erase(size_t i);
    // Keeps the first n flags.
    void truncate(size_t n);
    // n flags, all clear.
    void reset(size_t n);
    void clear() { reset(0); }

private:
    uint64_t* words() { return capacity_ > 1 ? heap_ : &inline_; }
    const uint64_t* words() const { return capacity_ > 1 ? heap_ : &inline_; }
    void reserveWords(size_t n);

    uint32_t count_ = 0;
    uint32_t capacity_ = 1;  // in words; above 1, they are on the heap
    union {
        uint64_t inline_ = 0;
        uint64_t* heap_;
    };
};

}  // namespace eng
