/*
 * Hands out one shared object, built on the first call.
 */
#include "SpriteFrameCache.h"

namespace eng {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

}  // namespace eng
