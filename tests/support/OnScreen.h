// Where a node's anchor is in the window: the canvas's nodes sit on a layer that a pan moves
// and a zoom scales, so their positions are not window points.
#pragma once

#include "engine/Node.h"

inline eng::Vec2 onScreen(const eng::Node* n) {
    const eng::Node* parent = n->getParent();
    return parent ? parent->convertToWorldSpace(n->getPosition()) : n->getPosition();
}
