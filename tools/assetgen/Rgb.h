#pragma once

#include <cstdint>

// An opaque colour, 0-255 per channel.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;

    constexpr double red() const { return r / 255.0; }
    constexpr double green() const { return g / 255.0; }
    constexpr double blue() const { return b / 255.0; }

    constexpr bool operator==(const Rgb&) const = default;

    // This colour moved towards `other` by t (0 keeps it, 1 gives `other`).
    constexpr Rgb mix(Rgb other, double t) const {
        auto lerp = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(a + (b - a) * t + 0.5);
        };
        return {lerp(r, other.r), lerp(g, other.g), lerp(b, other.b)};
    }
};
