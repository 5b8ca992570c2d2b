#include "editor/SegmentClip.h"

bool clipSegmentToBox(eng::Vec2& a, eng::Vec2& b, float minX, float minY, float maxX, float maxY) {
    // Liang-Barsky: the segment is a + t (b - a) for t in [0, 1]; each box edge narrows t.
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {a.x - minX, maxX - a.x, a.y - minY, maxY - a.y};
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;  // parallel to this edge and outside it
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
    }
    const eng::Vec2 start(a.x + t0 * dx, a.y + t0 * dy);
    b = eng::Vec2(a.x + t1 * dx, a.y + t1 * dy);
    a = start;
    return true;
}
