#pragma once

#include <string>
#include <string_view>
#include <vector>

// The linked-ids text of a node: decimal node ids separated by single commas ("7,12"), empty
// for a node without cross-links.
namespace linked_ids {

// Splits at every comma and drops empty pieces; each piece reads as its leading integer
// (optional sign, then digits), a piece without digits as 0. Order and repeats are kept.
std::vector<int> parse(std::string_view text);

// The ids in order, "%d" each, joined with commas.
std::string format(const std::vector<int>& ids);

}  // namespace linked_ids
