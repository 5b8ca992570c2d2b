#pragma once

#include "engine/Node.h"

// Small null-safe helpers for laying out nodes that may not have been built.
namespace eng {

inline float widthOf(const Node* n) {
    return n ? n->getContentSize().width : 0.0f;
}
inline float heightOf(const Node* n) {
    return n ? n->getContentSize().height : 0.0f;
}
inline void setShown(Node* n, bool shown) {
    if (n) n->setVisible(shown);
}

}  // namespace eng
