#pragma once

#include <string>
#include <vector>

// Hierarchy ids that a spreadsheet read as numbers and wrote back shortened ("1.10" as "1.1",
// "1.20" as "1.2", "1.100" as "1.1"), put right from the order of the records: an export writes a
// record after its parent and its elder siblings, so the id a record should have is the next
// child number of its parent. An id is changed only where it is taken already or is not that next
// number, and the next number written as a spreadsheet writes it gives the id as found.
struct IdRecovery {
    size_t recovered = 0;  // ids put right
    size_t unplaced = 0;   // records whose parent is no earlier record: they hang under the root
};

// ids[0] is the root's. Ids a spreadsheet wrote with a decimal comma ("1,10") are read with a point.
IdRecovery recoverHierarchyIds(std::vector<std::string>& ids);
