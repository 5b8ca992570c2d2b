#include "editor/ChildPlacement.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace child_placement {

namespace {
constexpr double kDegToRad = M_PI / 180.0;
}  // namespace

bool strictlyInside(eng::Vec2 point, eng::Vec2 centre, float halfWidth, float halfHeight) {
    return centre.x - halfWidth < point.x && point.x < centre.x + halfWidth &&
           centre.y - halfHeight < point.y && point.y < centre.y + halfHeight;
}

bool boxesOverlap(eng::Vec2 centreA, eng::Size halfA, eng::Vec2 centreB, eng::Size halfB) {
    return std::abs(centreA.x - centreB.x) < halfA.width + halfB.width &&
           std::abs(centreA.y - centreB.y) < halfA.height + halfB.height;
}

eng::Vec2 pointOnRing(eng::Vec2 centre, float angleDegrees, float distance) {
    const double radians = angleDegrees * kDegToRad;
    return eng::Vec2(static_cast<float>(centre.x + std::cos(radians) * distance),
                     static_cast<float>(centre.y + std::sin(radians) * distance));
}

eng::Vec2 findFreeSpot(Search& search, const std::function<float()>& nextAngle,
                       const std::function<bool(eng::Vec2)>& isTaken) {
    // The directions drawn so far in this search, by the bits of their angle: the direction's
    // cosine and sine are worked out once, and the ring on which it was found taken is kept. A
    // direction drawn again on that ring gives the same candidate, so it is known taken without
    // asking again (isTaken does not change during one search). Open addressing; once the table
    // is half full, further directions are worked out as they come.
    struct Direction {
        uint32_t bits = 0;
        bool used = false;
        int takenOnRing = -1;
        double cos = 0, sin = 0;
    };
    constexpr int kSlotBits = 9;
    constexpr size_t kSlots = size_t{1} << kSlotBits;
    std::vector<Direction> directions(kSlots);
    size_t known = 0;
    int ring = 0;
    for (;;) {
        ++search.attempts;
        const float angle = nextAngle();
        const uint32_t bits = std::bit_cast<uint32_t>(angle);
        size_t slot = (bits * 2654435761u) >> (32 - kSlotBits);  // the product's top bits
        while (directions[slot].used && directions[slot].bits != bits) slot = (slot + 1) & (kSlots - 1);
        Direction* d = &directions[slot];
        Direction scratch;
        if (!d->used) {
            if (known < kSlots / 2) {
                ++known;
                d->used = true;
                d->bits = bits;
            } else {
                d = &scratch;
            }
            const double radians = angle * kDegToRad;
            d->cos = std::cos(radians);
            d->sin = std::sin(radians);
        }
        if (d->takenOnRing != ring) {
            const eng::Vec2 candidate(static_cast<float>(search.parent.x + d->cos * search.distance),
                                      static_cast<float>(search.parent.y + d->sin * search.distance));
            if (!isTaken(candidate)) return candidate;
            d->takenOnRing = ring;
        }
        if (search.attempts > search.attemptsPerRing) {
            search.attempts = 0;
            search.distance += search.ringGrowth;
            ++ring;
        }
    }
}

}  // namespace child_placement
