#pragma once

#include "Action.h"

namespace eng {

// The orbit-camera turn, shown in 2D: the node is drawn with its horizontal extent multiplied
// by cos of the current z angle (degrees), so 0 -> 180 turns it about its vertical axis and it
// appears mirrored at the end. Radius and x angle only exist for the call's shape.
class OrbitFlip : public ActionInterval {
public:
    static RefPtr<OrbitFlip> create(float duration, float radius, float deltaRadius, float angleZ,
                                    float deltaAngleZ, float angleX, float deltaAngleX);
    void update(float t) override;
    void stop() override;

private:
    float angleZ_ = 0, deltaAngleZ_ = 0;
};

}  // namespace eng
