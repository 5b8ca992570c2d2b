#pragma once

#include <vector>

#include "store/StoreRows.h"

namespace node_row_order {

// Puts a map's node rows in an order where each parent comes before its children (node id 0,
// the root, is there first), keeping storage order wherever it already is one. Rows that no
// path leads to from the root (their parent is missing, is the row itself, or lies on a cycle)
// are attached to the root at level 1, the first of a cycle in storage order; their subtrees
// follow them one level deeper each. Returns how many rows were attached to the root.
// Linear in the rows, without recursion (a tree may be any number of levels deep).
int parentsFirst(std::vector<NodeRow>& rows);

}  // namespace node_row_order
