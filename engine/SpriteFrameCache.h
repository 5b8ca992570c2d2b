#pragma once

namespace eng {

// Kept for callers that empty it; sprites here are made from whole images, so it holds nothing.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    void removeSpriteFrames() {}
};

}  // namespace eng
